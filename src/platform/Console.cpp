/*
 * Reads one line a byte at a time through the real file system, retrying reads a signal
 * interrupted.
 */
#include "platform/Console.h"

#include <cerrno>

#include "platform/FileSystem.h"

namespace tkx::platform {

int ReadLine(int fd, std::string& line, std::size_t limit) {
    line.clear();
    FileSystem& fs = RealFileSystem();
    for (;;) {
        char c = 0;
        const std::ptrdiff_t n = fs.Read(fd, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0 || c == '\n') break;
        // The check comes before appending, so a line of exactly `limit` bytes succeeds; one more
        // byte gives -1.
        if (line.size() == limit) return -1;
        line += c;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return 0;
}

}  // namespace tkx::platform
