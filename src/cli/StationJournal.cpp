/*
 * `StationJournalLine` gives the UTC time and then the record's seven texts in the header's column
 * order. `AppendToStationJournal` opens the journal for appending and adds the header when the
 * file is empty. It then syncs the file and, for a file it created, the folder.
 */
#include "cli/StationJournal.h"

#include <cerrno>
#include <cstdio>

#include "platform/FileIo.h"
#include "platform/FileSystem.h"
#include "platform/WriteJournal.h"

namespace tkx::cli {
namespace {

// The journal goes straight to the system, as the window's journal does.
int WriteAll(platform::FileSystem& fs, int fd, const std::string& data) {
    // Partial writes are continued and EINTR is retried; a write of zero bytes gives EIO, so the
    // loop always ends.
    std::size_t done = 0;
    while (done < data.size()) {
        const std::ptrdiff_t n = fs.Write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

}  // namespace

std::string StationJournalLine(const StationRecord& record) {
    std::string line = platform::JournalTime(record.when);
    for (const std::string* field :
         {&record.disk, &record.serial, &record.identifier, &record.sha256, &record.outcome,
          &record.file, &record.reason}) {
        line += '\t';
        line += platform::JournalField(*field);
    }
    return line + "\n";
}

int AppendToStationJournal(const std::string& path, const std::string& line) {
    namespace f = platform::open_flag;
    platform::FileSystem& fs = platform::RealFileSystem();
    platform::FileStatus before;
    // Taken before the open, which would create the file: only a new file's folder entry needs
    // syncing to outlast a power cut.
    const bool existed = fs.Stat(path, before) == 0;
    const int fd =
        fs.Open(path, f::kWrite | f::kAppend | f::kCreate | f::kNoWait | f::kNoTerminal, 0666);
    if (fd < 0) return errno;
    platform::FileStatus st;
    int error = 0;
    if (fs.StatOpen(fd, st) != 0) {
        error = errno;
    } else if (st.kind != platform::FileKind::File) {
        error = EINVAL;
    } else {
        // One write of the header and the line: with O_APPEND, lines never interleave.
        error = WriteAll(fs, fd, st.size == 0 ? kStationJournalHeader + line : line);
        if (error == 0 && fs.Sync(fd) != 0) error = errno;
    }
    // The descriptor is always closed, but a close failure is reported only when nothing failed
    // before, so the first errno is the one returned.
    if (fs.Close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && !existed) error = platform::SyncFolderOf(path);
    return error;
}

}  // namespace tkx::cli
