// The file-system calls that writing and reading files go through. The program uses the real
// calls; a test puts a stand-in in place for a while (ScopedFileSystem) to make any one call fail
// the way a full, write-protected or removed disk makes it fail.
//
// Every call has the shape of its POSIX namesake: -1 (or a short count) and errno on failure.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

namespace tkx::platform {

class FileSystem {
public:
    virtual ~FileSystem() = default;

    virtual int Open(const std::string& path, int flags, mode_t mode) = 0;
    // Opens an existing file by its name in an open folder (openat).
    virtual int OpenIn(int folder, const std::string& name, int flags) = 0;
    // Creates and opens a new file from a mkstemp pattern; the pattern becomes its name.
    virtual int MakeTemporary(std::string& pattern) = 0;
    virtual ssize_t Read(int fd, void* buffer, std::size_t size) = 0;
    virtual ssize_t Write(int fd, const void* data, std::size_t size) = 0;
    virtual int ChangeMode(int fd, mode_t mode) = 0;
    virtual int ChangeOwner(int fd, uid_t owner, gid_t group) = 0;
    virtual int Sync(int fd) = 0;
    // Flushes the whole file system that holds the open file.
    virtual int SyncFileSystem(int fd) = 0;
    // Drops the cached pages of an open file, so that the next read comes from the medium.
    virtual int DropCache(int fd) = 0;
    virtual int Close(int fd) = 0;
    virtual int Rename(const std::string& from, const std::string& to) = 0;
    virtual int Unlink(const std::string& path) = 0;
    virtual int Stat(const std::string& path, struct stat& result) = 0;
    virtual int StatOpen(int fd, struct stat& result) = 0;
    virtual int Access(const std::string& path, int mode) = 0;
};

// The operating system's calls.
FileSystem& RealFileSystem();

// The calls in use now: the real ones unless a ScopedFileSystem is alive.
FileSystem& CurrentFileSystem();

// Puts `replacement` in place of the current calls for the life of this object, for the whole
// process (the program has one thread).
class ScopedFileSystem {
public:
    explicit ScopedFileSystem(FileSystem& replacement);
    ~ScopedFileSystem();
    ScopedFileSystem(const ScopedFileSystem&) = delete;
    ScopedFileSystem& operator=(const ScopedFileSystem&) = delete;

private:
    FileSystem* previous_;
};

}  // namespace tkx::platform
