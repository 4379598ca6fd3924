// The file-system calls that writing and reading files go through. The program uses the real
// calls; a test puts a stand-in in place for a while (ScopedFileSystem) to make any one call fail
// the way a full, write-protected or removed disk makes it fail.
//
// Every call has the shape of its POSIX namesake: -1 (or a short count) and errno on failure. The
// types are the program's own, so that no system header reaches the callers; each system's
// implementation (posix/FileSystem.cpp, windows/FileSystem.cpp) translates them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tkx::platform {

// Permission bits as POSIX writes them (0644). On Windows a file is 0666, or 0444 when it is
// read-only.
using FileMode = std::uint32_t;
// The owner and group of a file; on Windows every file is the running user's (0).
using UserId = std::uint32_t;
inline constexpr UserId kUnchangedId = static_cast<UserId>(-1);

enum class FileKind { File, Folder, Fifo, CharacterDevice, Link, Other };

struct FileStatus {
    FileKind kind = FileKind::Other;
    FileMode mode = 0;  // permission bits only
    std::uint64_t size = 0;
    UserId owner = 0;
    UserId group = 0;
    std::int64_t modified = 0;  // seconds since 1970
};

// How a file is opened: one access, and any of the rest.
namespace open_flag {
inline constexpr int kRead = 0x0;
inline constexpr int kWrite = 0x1;
inline constexpr int kReadWrite = 0x2;
inline constexpr int kCreate = 0x4;
inline constexpr int kExclusive = 0x8;
inline constexpr int kAppend = 0x10;
inline constexpr int kNoFollow = 0x20;     // a link in the name's place fails to open
inline constexpr int kNoWait = 0x40;       // a FIFO or device never blocks the open or the reads
inline constexpr int kFolder = 0x80;       // only a folder opens
inline constexpr int kNoTerminal = 0x100;  // a terminal opened never becomes the controlling one
}  // namespace open_flag

// What Access asks.
inline constexpr int kMayWrite = 2;

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Opened descriptors are never handed to programs the process starts.
    virtual int Open(const std::string& path, int flags, FileMode mode) = 0;
    // Opens an existing file by its name in an open folder (openat).
    virtual int OpenIn(int folder, const std::string& name, int flags) = 0;
    // Creates and opens a new file from a mkstemp pattern; the pattern becomes its name.
    virtual int MakeTemporary(std::string& pattern) = 0;
    virtual std::ptrdiff_t Read(int fd, void* buffer, std::size_t size) = 0;
    virtual std::ptrdiff_t Write(int fd, const void* data, std::size_t size) = 0;
    virtual int ChangeMode(int fd, FileMode mode) = 0;
    virtual int ChangeOwner(int fd, UserId owner, UserId group) = 0;
    virtual int Sync(int fd) = 0;
    // Flushes the whole file system that holds the open file.
    virtual int SyncFileSystem(int fd) = 0;
    // Drops the cached pages of an open file, so that the next read comes from the medium.
    virtual int DropCache(int fd) = 0;
    virtual int Close(int fd) = 0;
    virtual int Rename(const std::string& from, const std::string& to) = 0;
    virtual int Unlink(const std::string& path) = 0;
    virtual int Stat(const std::string& path, FileStatus& result) = 0;
    virtual int StatOpen(int fd, FileStatus& result) = 0;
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

// What the process is, for the files it writes: its effective user and group, and the permission
// bits a new file gets (what the umask lets through of rw-rw-rw-).
UserId EffectiveUser();
UserId EffectiveGroup();
FileMode NewFileMode();

// Plain calls on descriptors outside the stand-in: a second descriptor of the same open file, a
// read at an offset that leaves the file's position alone, and a close.
int DuplicateFd(int fd);
std::ptrdiff_t ReadAt(int fd, void* buffer, std::size_t size, std::uint64_t offset);
int CloseFd(int fd);
// Keeps the first `size` bytes of an open file (ftruncate); 0, or -1 and errno.
int TruncateFd(int fd, std::uint64_t size);
// Makes one folder (mkdir); 0, or -1 and errno (EEXIST when it is there).
int MakeFolder(const std::string& path, FileMode mode);
// Makes a new folder, open to its owner only, from a mkdtemp pattern ("...XXXXXX"); the pattern
// becomes its name. 0 or an errno.
int MakeUniqueFolder(std::string& pattern);
// Removes an empty folder (rmdir); 0, or -1 and errno.
int RemoveFolder(const std::string& path);
// What tells one version of a regular file from the next (its size, time of change and file
// number), as text; empty when the path is no regular file.
std::string RegularFileStamp(const std::string& path);

}  // namespace tkx::platform
