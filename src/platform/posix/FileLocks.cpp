// flock(2) locks, on files and folders alike.
#include "platform/FileLocks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace tkx::platform {

bool TryHold(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; }

int OpenHeldFolder(const std::string& path, bool wait) {
    // O_NOFOLLOW refuses a link in the folder's place, and the descriptor is what flock holds.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    int locked = 0;
    // This retries only on EINTR, and without wait a lock held elsewhere fails at once.
    while ((locked = ::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB))) != 0 && errno == EINTR) {
    }
    if (locked == 0) return fd;
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
}

int RenameHeldFolder(int, const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str());
}

// The folder is removed while still locked, and closing then releases the lock; a failed rmdir is
// ignored.
void LetGoOfFolder(int fd, const std::string& path) {
    ::rmdir(path.c_str());
    ::close(fd);
}

}  // namespace tkx::platform
