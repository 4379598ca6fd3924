/*
 * Clears leftover temporary files and staging folders out of a folder, and lets a writer claim a
 * file with an exclusive flock. An entry is removed only when its name matches, its kind fits, it
 * belongs to the effective user, it is older than the grace period, and its lock can be taken
 * without waiting. A writer that holds the lock through HoldAsWriter therefore keeps its file.
 */
#include "platform/TemporaryFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <memory>

namespace tkx::platform {
namespace {

using Folder = std::unique_ptr<DIR, int (*)(DIR*)>;

// Whether the writer of the open leftover is gone: its lock can be taken. The lock is kept until
// `fd` is closed, so that the leftover can be removed without a writer coming back meanwhile.
bool WriterGone(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; }

// Removes a staging folder's files and the folder itself.
void RemoveStaging(int parent, const std::string& name) {
    // O_NOFOLLOW and O_DIRECTORY make the open fail on a symbolic link or a non-folder that
    // carries a staging name.
    const int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    // On success fdopendir takes over fd and closedir closes it; on failure fd is still open and
    // is closed by hand.
    const Folder dir(::fdopendir(fd), ::closedir);
    if (!dir) {
        ::close(fd);
        return;
    }
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string file = entry->d_name;
        // Entries are removed as files (flag 0), and then the folder itself is removed.
        if (file != "." && file != "..") ::unlinkat(fd, file.c_str(), 0);
    }
    ::unlinkat(parent, name.c_str(), AT_REMOVEDIR);
}

}  // namespace

void RemoveStagingFolder(const std::string& path) {
    const auto slash = path.rfind('/');
    // For example, "/tmp/s1" splits into "/tmp" and "s1", "/s1" into "/" and "s1", and "s1" into
    // "." and "s1".
    const std::string parent = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : path.substr(0, slash);
    const int fd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    RemoveStaging(fd, path.substr(slash == std::string::npos ? 0 : slash + 1));
    ::close(fd);
}

int HoldAsWriter(int fd) {
    // A wait cut short by a signal is retried; any other failure returns its errno, and 0 means
    // the lock is held.
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) return errno;
    }
    return 0;
}

void RemoveLeftoverTemporaries(const std::string& folder, long graceSeconds) {
    const Folder dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) return;
    const int dirFd = ::dirfd(dir.get());
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        const bool staging = IsStagingName(name);
        if (!staging && !IsTemporaryName(name)) continue;
        const int fd = ::openat(dirFd, name.c_str(),
                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        const bool candidate = ::fstat(fd, &st) == 0 &&
                               (staging ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode)) &&
                               st.st_uid == ::geteuid() && now - st.st_mtime >= graceSeconds;
        // The lock stays taken until fd is closed below, after the removal, so no writer can claim
        // the entry in between.
        if (candidate && WriterGone(fd)) {
            if (staging) {
                RemoveStaging(dirFd, name);
            } else {
                ::unlinkat(dirFd, name.c_str(), 0);
            }
        }
        ::close(fd);
    }
}

}  // namespace tkx::platform
