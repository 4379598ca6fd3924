// The journal of the writing station (tkx40ctl watch): a line per device write, appended to a
// file of tab-separated columns under a header line. Each line is on the medium before the next
// device is written, so that the journal tells which configuration went onto which device even
// after a power cut.
#pragma once

#include <ctime>
#include <string>

namespace tkx::cli {

inline constexpr const char* kStationJournalHeader =
    "time\tdisk\tserial\tidentifier\tsha256\toutcome\tfile\treason\n";

struct StationRecord {
    std::time_t when = 0;
    std::string disk;        // the disk's mount point
    std::string serial;      // as sysfs gives it, or empty
    std::string identifier;  // as the configuration list shows it
    std::string sha256;      // of the config.ini written (or meant to be written)
    std::string outcome;     // "ok", "ok-not-moved" or "failed"
    std::string file;        // the configuration file of the queue
    std::string reason;      // why it failed, or empty
};

// One line, its end included: the time in UTC (ISO 8601), then the fields, separated by TABs;
// TABs, line ends, backslashes and other control characters of the texts escaped as the
// journal of the window escapes them (\t, \n, a doubled backslash, \ooo).
std::string StationJournalLine(const StationRecord& record);

// Appends the line to the journal at `path` (an empty line only makes sure that the journal can
// be written), a header line first when the file is new or empty,
// in one write, and flushes it (and, for a new file, its folder) to the medium. 0 or an errno; a
// journal that is no regular file gives EINVAL.
int AppendToStationJournal(const std::string& path, const std::string& line);

}  // namespace tkx::cli
