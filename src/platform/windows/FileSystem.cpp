// The file-system calls on Windows: wide paths, handles behind C runtime descriptors, and the
// POSIX meaning of each call kept where Windows has one.
#include "platform/FileSystem.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, whose types it uses.
#include <bcrypt.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "platform/windows/WideText.h"

namespace tkx::platform {
namespace {

using windows::FailWithLastError;
using windows::WidePath;

// The FILETIME count, in 100 ns ticks, at the Unix epoch.
constexpr std::int64_t kUnixEpochIn100ns = 116444736000000000LL;

std::int64_t UnixSeconds(const FILETIME& time) {
    const std::int64_t ticks =
        (static_cast<std::int64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    // For example, ticks of kUnixEpochIn100ns plus 15000000 give 1 second; the division truncates
    // toward zero.
    return (ticks - kUnixEpochIn100ns) / 10000000;
}

FileMode ModeOf(DWORD attributes) {
    // Folders get every permission and files never get an execute bit; only the read-only
    // attribute takes write bits away.
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return 0777;
    return (attributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
}

// A file or folder as its attributes, size and last write describe it (owner and group: none).
FileStatus StatusOf(DWORD attributes, DWORD sizeHigh, DWORD sizeLow, const FILETIME& written) {
    // Owner and group are 0, which matches what EffectiveUser and EffectiveGroup return.
    return {(attributes & FILE_ATTRIBUTE_DIRECTORY) ? FileKind::Folder : FileKind::File,
            ModeOf(attributes),
            (static_cast<std::uint64_t>(sizeHigh) << 32) | sizeLow,
            0,
            0,
            UnixSeconds(written)};
}

HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(::_get_osfhandle(fd)); }

// The handle as a descriptor; the handle is closed when that fails.
int Descriptor(HANDLE handle, int crtFlags) {
    // A failed CreateFileW is passed straight through, so callers may hand its result over
    // unchecked.
    if (handle == INVALID_HANDLE_VALUE) return FailWithLastError();
    // On success the C runtime descriptor owns the handle, and closing the descriptor closes it.
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), crtFlags | _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(handle);
        // A failure to make the descriptor is reported as EMFILE, and the handle is closed here so
        // that it does not leak.
        errno = EMFILE;
    }
    return fd;
}

int OpenWide(const std::wstring& path, int flags) {
    namespace f = open_flag;
    // Others may read, write and rename the file while it is open, as on POSIX; a writer that
    // must not be taken for gone holds a lock (HoldAsWriter).
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    if (flags & f::kFolder) {
        // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder; the check below then
        // turns a file opened this way into ENOTDIR, as POSIX does for a folder open.
        const HANDLE folder = ::CreateFileW(path.c_str(), GENERIC_READ, share, nullptr,
                                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (folder == INVALID_HANDLE_VALUE) return FailWithLastError();
        BY_HANDLE_FILE_INFORMATION info{};
        if (!::GetFileInformationByHandle(folder, &info) ||
            !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            ::CloseHandle(folder);
            errno = ENOTDIR;
            return -1;
        }
        return Descriptor(folder, _O_RDONLY);
    }
    DWORD access = GENERIC_READ;
    int crtFlags = _O_RDONLY;
    if (flags & f::kWrite) {
        // kWrite wins over kReadWrite when both are set; FILE_APPEND_DATA without plain write
        // access makes every write land at the end of the file.
        access = (flags & f::kAppend) ? FILE_APPEND_DATA : GENERIC_WRITE;
        crtFlags = _O_WRONLY;
    } else if (flags & f::kReadWrite) {
        access = GENERIC_READ | GENERIC_WRITE;
        crtFlags = _O_RDWR;
    }
    if (flags & f::kAppend) crtFlags |= _O_APPEND;
    DWORD disposition = OPEN_EXISTING;
    // kCreate with kExclusive fails when the name exists; kCreate alone opens or makes the file;
    // without kCreate the file must exist.
    if (flags & f::kCreate) disposition = (flags & f::kExclusive) ? CREATE_NEW : OPEN_ALWAYS;
    const DWORD attributes =
        FILE_ATTRIBUTE_NORMAL | ((flags & f::kNoFollow) ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    const HANDLE file =
        ::CreateFileW(path.c_str(), access, share, nullptr, disposition, attributes, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // A folder opened as a file: POSIX says EISDIR.
        const DWORD code = ::GetLastError();
        // The error code was saved first because this call may overwrite the last error.
        const DWORD found = ::GetFileAttributesW(path.c_str());
        if (found != INVALID_FILE_ATTRIBUTES && (found & FILE_ATTRIBUTE_DIRECTORY)) {
            errno = EISDIR;
            return -1;
        }
        errno = windows::ErrnoOf(code);
        return -1;
    }
    return Descriptor(file, crtFlags);
}

bool IsFolderHandle(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info{};
    return ::GetFileInformationByHandle(handle, &info) &&
           (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The final path of an open folder, for opening a name in it.
std::wstring FolderPath(int folder) {
    const HANDLE handle = HandleOf(folder);
    // When the path does not fit, GetFinalPathNameByHandleW returns the size it needs, including
    // the end character, and the loop retries with that size; a path that fits returns its length
    // without it. For example, a 300-character path first gives 301, and the second call gives
    // 300.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n =
            ::GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), 0);
        // 0 means failure; OpenIn turns the empty path into FailWithLastError.
        if (n == 0) return {};
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(n + 1);
    }
}

// Carries out the FileSystem calls with Win32, keeping their POSIX meaning; RealFileSystem holds
// its one instance.
class Windows : public FileSystem {
public:
    int Open(const std::string& path, int flags, FileMode mode) override {
        const std::wstring wide = WidePath(path);
        // Whether the file is new is checked before the open, so a mode is applied only to a file
        // this call makes.
        const bool creating = (flags & open_flag::kCreate) &&
                              ::GetFileAttributesW(wide.c_str()) == INVALID_FILE_ATTRIBUTES;
        const int fd = OpenWide(wide, flags);
        // A new file is writable by default, so only a mode with no write bit needs a change (0444
        // sets the read-only attribute); the handle already opened may still write, and
        // ChangeMode's failure still returns fd.
        if (fd >= 0 && creating && (mode & 0222) == 0) ChangeMode(fd, mode);
        return fd;
    }
    int OpenIn(int folder, const std::string& name, int flags) override {
        const std::wstring path = FolderPath(folder);
        if (path.empty()) return FailWithLastError();
        // The name is joined to the folder's final path with a backslash and opened like any path.
        return OpenWide(path + L"\\" + WidePath(name), flags);
    }
    int MakeTemporary(std::string& pattern) override {
        constexpr std::string_view kLetters =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        constexpr std::size_t kX = 6;
        // The pattern must end in six X, which are replaced in place, so on success the pattern
        // holds the name made: "tmpXXXXXX" may become "tmpa7Q2zK".
        if (pattern.size() < kX || pattern.compare(pattern.size() - kX, kX, "XXXXXX") != 0) {
            errno = EINVAL;
            return -1;
        }
        for (int attempt = 0; attempt < 100; ++attempt) {
            unsigned char random[kX];
            if (!BCRYPT_SUCCESS(
                    ::BCryptGenRandom(nullptr, random, kX, BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
                errno = EIO;
                return -1;
            }
            for (std::size_t i = 0; i < kX; ++i) {
                // Each random byte picks one of 62 letters: byte 200 gives 200 % 62 = 14, that is
                // 'O'.
                pattern[pattern.size() - kX + i] = kLetters[random[i] % kLetters.size()];
            }
            const int fd = OpenWide(WidePath(pattern), open_flag::kReadWrite | open_flag::kCreate |
                                                           open_flag::kExclusive);
            // Only a name that is already taken is retried; success and any other failure return
            // at once, and 100 taken names in a row give EEXIST.
            if (fd >= 0 || errno != EEXIST) return fd;
        }
        errno = EEXIST;
        return -1;
    }
    std::ptrdiff_t Read(int fd, void* buffer, std::size_t size) override {
        // _read takes an unsigned count and returns an int, so a larger request is clamped to
        // INT_MAX and the caller sees a short read.
        return ::_read(fd, buffer, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
    }
    std::ptrdiff_t Write(int fd, const void* data, std::size_t size) override {
        return ::_write(fd, data, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
    }
    // Windows keeps one permission that matters here: a file without write bits is read-only.
    int ChangeMode(int fd, FileMode mode) override {
        FILE_BASIC_INFO info{};
        const HANDLE handle = HandleOf(fd);
        if (!::GetFileInformationByHandleEx(handle, FileBasicInfo, &info, sizeof info)) {
            return FailWithLastError();
        }
        // FILE_ATTRIBUTE_NORMAL is valid only on its own, so it is taken out here and put back
        // below when no other attribute is left: a file with only the read-only attribute, given
        // mode 0644, ends up with FILE_ATTRIBUTE_NORMAL.
        DWORD attributes = info.FileAttributes & ~FILE_ATTRIBUTE_NORMAL;
        if (mode & 0222) {
            attributes &= ~FILE_ATTRIBUTE_READONLY;
        } else {
            attributes |= FILE_ATTRIBUTE_READONLY;
        }
        info.FileAttributes = attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
        if (!::SetFileInformationByHandle(handle, FileBasicInfo, &info, sizeof info)) {
            return FailWithLastError();
        }
        return 0;
    }
    // Every file belongs to the user who runs the program (EffectiveUser).
    int ChangeOwner(int, UserId, UserId) override { return 0; }
    int Sync(int fd) override {
        const HANDLE handle = HandleOf(fd);
        // A folder's entries are flushed by the rename itself (MOVEFILE_WRITE_THROUGH).
        if (IsFolderHandle(handle)) return 0;
        // Files are flushed to the device; the existing comment above explains why folders return
        // 0.
        return ::FlushFileBuffers(handle) ? 0 : FailWithLastError();
    }
    // Flushing a whole volume needs an administrator; a batch's files reach the medium through
    // their own flush and the renames' write-through.
    int SyncFileSystem(int) override { return 0; }
    // The cache of a file cannot be dropped from outside it: the read-back reads what Windows
    // holds.
    int DropCache(int) override { return 0; }
    int Close(int fd) override { return ::_close(fd); }
    // MoveFileExW replaces a read-only file too (Wine does), where POSIX refuses nothing but a
    // rename into a protected folder: the read-only file is refused here, as DeleteFileW does.
    int Rename(const std::string& from, const std::string& to) override {
        const std::wstring target = WidePath(to);
        const DWORD attributes = ::GetFileAttributesW(target.c_str());
        // Only a read-only file is refused as a target; a read-only folder is not.
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
            !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            errno = EACCES;
            return -1;
        }
        // MOVEFILE_REPLACE_EXISTING gives rename's replacement of the target, and
        // MOVEFILE_WRITE_THROUGH returns only once the move is flushed, which Sync relies on for
        // folders.
        if (!::MoveFileExW(WidePath(from).c_str(), target.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            return FailWithLastError();
        }
        return 0;
    }
    int Unlink(const std::string& path) override {
        return ::DeleteFileW(WidePath(path).c_str()) ? 0 : FailWithLastError();
    }
    int Stat(const std::string& path, FileStatus& result) override {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        // The attributes are read without opening the file, so a file that others hold open can
        // still be stat'ed.
        if (!::GetFileAttributesExW(WidePath(path).c_str(), GetFileExInfoStandard, &data)) {
            return FailWithLastError();
        }
        result = StatusOf(data.dwFileAttributes, data.nFileSizeHigh, data.nFileSizeLow,
                          data.ftLastWriteTime);
        return 0;
    }
    int StatOpen(int fd, FileStatus& result) override {
        const HANDLE handle = HandleOf(fd);
        if (handle == INVALID_HANDLE_VALUE) {
            errno = EBADF;
            return -1;
        }
        // Pipes and character devices get fixed statuses with zero size and time; only disk files
        // are asked for attributes, and any other type becomes Other with mode 0.
        switch (::GetFileType(handle)) {
            case FILE_TYPE_PIPE:
                result = {FileKind::Fifo, 0666, 0, 0, 0, 0};
                return 0;
            case FILE_TYPE_CHAR:
                result = {FileKind::CharacterDevice, 0666, 0, 0, 0, 0};
                return 0;
            case FILE_TYPE_DISK:
                break;
            default:
                result = {FileKind::Other, 0, 0, 0, 0, 0};
                return 0;
        }
        BY_HANDLE_FILE_INFORMATION info{};
        if (!::GetFileInformationByHandle(handle, &info)) return FailWithLastError();
        result = StatusOf(info.dwFileAttributes, info.nFileSizeHigh, info.nFileSizeLow,
                          info.ftLastWriteTime);
        return 0;
    }
    // A read-only file may not be written; a folder's read-only attribute means nothing.
    int Access(const std::string& path, int mode) override {
        const DWORD attributes = ::GetFileAttributesW(WidePath(path).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) return FailWithLastError();
        // Only write access to a read-only file is refused; any other mode succeeds whenever the
        // path exists.
        if (mode == kMayWrite && (attributes & FILE_ATTRIBUTE_READONLY) &&
            !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            errno = EACCES;
            return -1;
        }
        return 0;
    }
};

}  // namespace

FileSystem& RealFileSystem() {
    // A function-local static: made on the first call, then the same object every time.
    static Windows windows;
    return windows;
}

// Zero for both user and group matches the owner and group that StatusOf reports, so an ownership
// check finds every file to be the user's own.
UserId EffectiveUser() { return 0; }
UserId EffectiveGroup() { return 0; }
// No mask is applied here; Windows ignores the bits except for write, as ChangeMode shows.
FileMode NewFileMode() { return 0666; }

int DuplicateFd(int fd) { return ::_dup(fd); }

// Reads at an offset by seeking, reading and seeking back; the descriptor's position moves during
// the call, so no other use of the same descriptor may run at the same time.
std::ptrdiff_t ReadAt(int fd, void* buffer, std::size_t size, std::uint64_t offset) {
    const __int64 was = ::_lseeki64(fd, 0, SEEK_CUR);
    if (was < 0 || ::_lseeki64(fd, static_cast<__int64>(offset), SEEK_SET) < 0) return -1;
    const int n = ::_read(fd, buffer, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
    // errno from the read is saved because the seek back may change it; a failed read still
    // returns -1 after the position is restored.
    const int error = errno;
    ::_lseeki64(fd, was, SEEK_SET);
    errno = error;
    return n;
}

int CloseFd(int fd) { return ::_close(fd); }

int TruncateFd(int fd, std::uint64_t size) {
    // _chsize_s returns its error instead of setting errno, so the error is turned into the usual
    // -1 with errno set.
    const errno_t error = ::_chsize_s(fd, static_cast<__int64>(size));
    if (error == 0) return 0;
    errno = error;
    return -1;
}

// Windows gives a new folder the rights of its parent.
int MakeFolder(const std::string& path, FileMode) {
    return ::CreateDirectoryW(WidePath(path).c_str(), nullptr) ? 0 : FailWithLastError();
}

// Unlike MakeTemporary, this returns 0 or an errno value rather than -1, and it leaves the made
// folder's name in pattern.
int MakeUniqueFolder(std::string& pattern) {
    constexpr std::string_view kLetters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr std::size_t kX = 6;
    if (pattern.size() < kX || pattern.compare(pattern.size() - kX, kX, "XXXXXX") != 0) {
        return EINVAL;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[kX];
        if (!BCRYPT_SUCCESS(
                ::BCryptGenRandom(nullptr, random, kX, BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
            return EIO;
        }
        for (std::size_t i = 0; i < kX; ++i) {
            pattern[pattern.size() - kX + i] = kLetters[random[i] % kLetters.size()];
        }
        if (MakeFolder(pattern, 0700) == 0) return 0;
        // A folder name that already exists is retried with new letters; any other failure ends
        // the tries with that error.
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

int RemoveFolder(const std::string& path) {
    return ::RemoveDirectoryW(WidePath(path).c_str()) ? 0 : FailWithLastError();
}

// The file's size, the time of its last write (in 100 ns) and its file index on the volume.
std::string RegularFileStamp(const std::string& path) {
    // FILE_READ_ATTRIBUTES with every share mode lets the stamp be read without getting in the way
    // of others; backup semantics opens a folder as well, so it can be told apart below.
    const HANDLE file = ::CreateFileW(WidePath(path).c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = ::GetFileInformationByHandle(file, &info) != 0;
    ::CloseHandle(file);
    // The stamp is empty when the path cannot be opened, cannot be queried, or names a folder.
    if (!known || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return {};
    const auto join = [](DWORD high, DWORD low) {
        // The high and low halves are joined into one 64-bit number, written in decimal.
        return std::to_string((static_cast<std::uint64_t>(high) << 32) | low);
    };
    // The three numbers are joined by newlines, so a new size, a new write time or a different
    // file at the path (a new index) each give a different stamp.
    return join(info.nFileSizeHigh, info.nFileSizeLow) + "\n" +
           join(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime) + "\n" +
           join(info.nFileIndexHigh, info.nFileIndexLow);
}

}  // namespace tkx::platform
