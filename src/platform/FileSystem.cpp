/*
 * Carries out the FileSystem calls with the POSIX functions of the same names, and keeps one
 * process-wide pointer to the calls in use. Posix passes each call straight through, adding
 * O_CLOEXEC to every open and temporary file. Current() holds that pointer, first set to the real
 * calls, which ScopedFileSystem swaps and later restores.
 */
#include "platform/FileSystem.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace tkx::platform {
namespace {

class Posix : public FileSystem {
public:
    int Open(const std::string& path, int flags, mode_t mode) override {
        // O_CLOEXEC keeps the descriptor from being inherited by programs the process starts.
        return ::open(path.c_str(), flags | O_CLOEXEC, mode);
    }
    int OpenIn(int folder, const std::string& name, int flags) override {
        return ::openat(folder, name.c_str(), flags | O_CLOEXEC);
    }
    int MakeTemporary(std::string& pattern) override {
        return ::mkostemp(pattern.data(), O_CLOEXEC);
    }
    ssize_t Read(int fd, void* buffer, std::size_t size) override {
        return ::read(fd, buffer, size);
    }
    ssize_t Write(int fd, const void* data, std::size_t size) override {
        return ::write(fd, data, size);
    }
    int ChangeMode(int fd, mode_t mode) override { return ::fchmod(fd, mode); }
    int ChangeOwner(int fd, uid_t owner, gid_t group) override {
        return ::fchown(fd, owner, group);
    }
    int Sync(int fd) override { return ::fsync(fd); }
    int SyncFileSystem(int fd) override { return ::syncfs(fd); }
    int DropCache(int fd) override {
        // posix_fadvise returns its error number rather than setting errno, so it is copied into
        // errno and -1 returned, matching the other calls.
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
    int Stat(const std::string& path, struct stat& result) override {
        return ::stat(path.c_str(), &result);
    }
    int StatOpen(int fd, struct stat& result) override { return ::fstat(fd, &result); }
    int Access(const std::string& path, int mode) override { return ::access(path.c_str(), mode); }
};

FileSystem*& Current() {
    // Set to the real calls at the first use.
    static FileSystem* current = &RealFileSystem();
    return current;
}

}  // namespace

FileSystem& RealFileSystem() {
    static Posix posix;
    return posix;
}

FileSystem& CurrentFileSystem() { return *Current(); }

// The saved pointer lets nested scopes unwind in reverse order, each destructor putting back what
// it replaced.
ScopedFileSystem::ScopedFileSystem(FileSystem& replacement) : previous_(Current()) {
    Current() = &replacement;
}

ScopedFileSystem::~ScopedFileSystem() { Current() = previous_; }

}  // namespace tkx::platform
