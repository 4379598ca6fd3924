/*
 * Implements the FileSystem interface with POSIX calls. Posix maps each method to one system call,
 * translates the portable open flags, and turns struct stat into FileStatus; RealFileSystem hands
 * out its single instance. The free functions beside it work on descriptors and paths directly.
 * Every descriptor opened here is close-on-exec. Failures come back as -1 with errno set, except
 * in MakeUniqueFolder, which returns the errno itself.
 */
#include "platform/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace tkx::platform {
namespace {

int SystemFlags(int flags) {
    namespace f = open_flag;
    // O_CLOEXEC is always set. Without kWrite or kReadWrite the result opens for reading only,
    // since O_RDONLY is zero.
    int result = O_CLOEXEC;
    if (flags & f::kWrite) result |= O_WRONLY;
    if (flags & f::kReadWrite) result |= O_RDWR;
    if (flags & f::kCreate) result |= O_CREAT;
    if (flags & f::kExclusive) result |= O_EXCL;
    if (flags & f::kAppend) result |= O_APPEND;
    if (flags & f::kNoFollow) result |= O_NOFOLLOW;
    if (flags & f::kNoWait) result |= O_NONBLOCK;
    if (flags & f::kNoTerminal) result |= O_NOCTTY;
    if (flags & f::kFolder) result |= O_DIRECTORY;
    return result;
}

FileKind KindOf(mode_t mode) {
    if (S_ISREG(mode)) return FileKind::File;
    if (S_ISDIR(mode)) return FileKind::Folder;
    if (S_ISFIFO(mode)) return FileKind::Fifo;
    if (S_ISCHR(mode)) return FileKind::CharacterDevice;
    // Only lstat reports a link, and Stat and StatOpen here use stat and fstat, which follow
    // links.
    if (S_ISLNK(mode)) return FileKind::Link;
    return FileKind::Other;
}

int Status(int result, const struct stat& st, FileStatus& status) {
    if (result != 0) return result;
    // The mode keeps the permission bits with setuid, setgid and sticky. On failure the status is
    // left untouched and errno is set by the call.
    status = {KindOf(st.st_mode),
              static_cast<FileMode>(st.st_mode & 07777),
              static_cast<std::uint64_t>(st.st_size),
              st.st_uid,
              st.st_gid,
              st.st_mtime};
    return 0;
}

class Posix : public FileSystem {
public:
    int Open(const std::string& path, int flags, FileMode mode) override {
        return ::open(path.c_str(), SystemFlags(flags), static_cast<mode_t>(mode));
    }
    int OpenIn(int folder, const std::string& name, int flags) override {
        return ::openat(folder, name.c_str(), SystemFlags(flags));
    }
    int MakeTemporary(std::string& pattern) override {
        // mkostemp replaces the pattern's trailing XXXXXX in place, so the caller's string ends up
        // naming the file made.
        return ::mkostemp(pattern.data(), O_CLOEXEC);
    }
    std::ptrdiff_t Read(int fd, void* buffer, std::size_t size) override {
        return ::read(fd, buffer, size);
    }
    std::ptrdiff_t Write(int fd, const void* data, std::size_t size) override {
        return ::write(fd, data, size);
    }
    int ChangeMode(int fd, FileMode mode) override {
        return ::fchmod(fd, static_cast<mode_t>(mode));
    }
    int ChangeOwner(int fd, UserId owner, UserId group) override {
        return ::fchown(fd, owner, group);
    }
    int Sync(int fd) override { return ::fsync(fd); }
    int SyncFileSystem(int fd) override { return ::syncfs(fd); }
    int DropCache(int fd) override {
        // posix_fadvise returns its error instead of setting errno, so the result is turned into
        // -1 and errno like the other methods.
        const int error = ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        if (error == 0) return 0;
        errno = error;
        return -1;
    }
    int Close(int fd) override { return ::close(fd); }
    int Rename(const std::string& from, const std::string& to) override {
        return ::rename(from.c_str(), to.c_str());
    }
    int Unlink(const std::string& path) override { return ::unlink(path.c_str()); }
    int Stat(const std::string& path, FileStatus& result) override {
        struct stat st {};
        return Status(::stat(path.c_str(), &st), st, result);
    }
    int StatOpen(int fd, FileStatus& result) override {
        struct stat st {};
        return Status(::fstat(fd, &st), st, result);
    }
    int Access(const std::string& path, int mode) override {
        // Only kMayWrite checks write access; any other mode only checks that the path exists.
        return ::access(path.c_str(), mode == kMayWrite ? W_OK : F_OK);
    }
};

}  // namespace

FileSystem& RealFileSystem() {
    // A function-local static, so it is made once, on the first call.
    static Posix posix;
    return posix;
}

UserId EffectiveUser() { return ::geteuid(); }
UserId EffectiveGroup() { return ::getegid(); }

FileMode NewFileMode() {
    // The umask can only be read by setting it, so it is set to 0 and put back at once. A mask of
    // 022 gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

int DuplicateFd(int fd) { return ::fcntl(fd, F_DUPFD_CLOEXEC, 0); }

std::ptrdiff_t ReadAt(int fd, void* buffer, std::size_t size, std::uint64_t offset) {
    return ::pread(fd, buffer, size, static_cast<off_t>(offset));
}

int CloseFd(int fd) { return ::close(fd); }

int TruncateFd(int fd, std::uint64_t size) { return ::ftruncate(fd, static_cast<off_t>(size)); }

int MakeFolder(const std::string& path, FileMode mode) {
    return ::mkdir(path.c_str(), static_cast<mode_t>(mode));
}

int MakeUniqueFolder(std::string& pattern) {
    // This returns 0, or the errno itself rather than -1.
    return ::mkdtemp(pattern.data()) == nullptr ? errno : 0;
}

int RemoveFolder(const std::string& path) { return ::rmdir(path.c_str()); }

std::string RegularFileStamp(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    // The size, the modification time in seconds and nanoseconds, and the inode, joined by line
    // ends. A change in any of them changes the stamp. A missing or non-regular file gives an
    // empty stamp.
    return std::to_string(st.st_size) + "\n" + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec) + "\n" + std::to_string(st.st_ino);
}

}  // namespace tkx::platform
