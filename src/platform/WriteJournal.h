// The journal of the window's writes: a line per saved file or device write, appended to
// $XDG_STATE_HOME/Varnex/tkx40cfg.log (~/.local/state/Varnex/ by default), so that a technician
// can learn afterwards what was written where, and why a write failed. At 1 MiB the journal is
// renamed to tkx40cfg.log.1 (the older one goes) and a new one begins. The journal is a help,
// never a hindrance: it never blocks and never reports a failure of its own.
#pragma once

#include <cstddef>
#include <ctime>
#include <string>

namespace tkx::platform {

inline constexpr std::size_t kJournalLimit = 1 << 20;

enum class JournalTarget { File, Disk };

struct JournalEntry {
    JournalTarget target = JournalTarget::File;
    std::string path;        // the file saved, or the file of the disk that failed (its root)
    std::string identifier;  // the device identifier of the configuration, as the list shows it
    bool written = false;
    int error = 0;  // the errno of a failure; 0 when there is none (or none to tell)
};

// $XDG_STATE_HOME/Varnex/tkx40cfg.log; empty when neither it nor HOME gives a folder.
std::string JournalPath();

// One line, its end included: the time (UTC, ISO 8601), "file" or "disk", the path, the
// identifier, "ok" or "failed", the system's reason; separated by TABs, with TABs, line ends,
// backslashes and other control characters of the texts written as escapes (\t, \n, \\, \ooo).
std::string JournalLine(const JournalEntry& entry, std::time_t when);

// A text as a journal's field: TABs, line ends, backslashes and other control characters written
// as escapes (\t, \n, \\, \ooo), so that each line keeps its fields.
std::string JournalField(const std::string& text);

// The time as journals write it: UTC, ISO 8601 ("2026-12-13T00:40:32Z").
std::string JournalTime(std::time_t when);

// Appends the entry's line to the journal, making its folder and rotating it as needed. Every
// failure is ignored; a journal that is no regular file (a FIFO, a device) is left alone.
void AppendToJournal(const JournalEntry& entry, const std::string& journal = JournalPath());

}  // namespace tkx::platform
