#include "cli/StationJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/FileIo.h"
#include "platform/WriteJournal.h"

namespace tkx::cli {
namespace {

int WriteAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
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
    struct stat before {};
    const bool existed = ::stat(path.c_str(), &before) == 0;
    const int fd = ::open(path.c_str(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) return errno;
    struct stat st {};
    int error = 0;
    if (::fstat(fd, &st) != 0) {
        error = errno;
    } else if (!S_ISREG(st.st_mode)) {
        error = EINVAL;
    } else {
        // One write of the header and the line: with O_APPEND, lines never interleave.
        error = WriteAll(fd, st.st_size == 0 ? kStationJournalHeader + line : line);
        if (error == 0 && ::fsync(fd) != 0) error = errno;
    }
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && !existed) error = platform::SyncFolderOf(path);
    return error;
}

}  // namespace tkx::cli
