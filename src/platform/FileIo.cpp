#include "platform/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/FileSystem.h"

namespace tkx::platform {
namespace {

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool WriteAll(FileSystem& fs, int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = fs.Write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The permission bits a new file gets: what the process's umask lets through of rw-rw-rw-.
mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Runs `action` on the open folder; returns 0 or the errno of the first failing call.
template <typename Action>
int OnFolder(FileSystem& fs, const std::string& folder, Action action) {
    const int fd = fs.Open(folder, O_RDONLY | O_DIRECTORY, 0);
    if (fd < 0) return errno;
    int result = action(fd) == 0 ? 0 : errno;
    if (fs.Close(fd) != 0 && result == 0) result = errno;
    return result;
}

// Reads an open file to its end; 0 or the errno of the failing call.
int ReadAll(FileSystem& fs, int fd, std::string& data) {
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const ssize_t n = fs.Read(fd, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            data.clear();
            return errno;
        }
        if (n == 0) return 0;
        data.append(buffer.data(), static_cast<std::size_t>(n));
    }
}

ReadResult Read(const std::string& path, bool fromMedium) {
    FileSystem& fs = CurrentFileSystem();
    ReadResult result;
    const int fd = fs.Open(path, O_RDONLY, 0);
    if (fd < 0) {
        result.error = errno;
        return result;
    }
    struct stat st {};
    if (fs.StatOpen(fd, st) == 0 && S_ISDIR(st.st_mode)) {
        result.error = EISDIR;
    } else if (fromMedium && fs.DropCache(fd) != 0) {
        result.error = errno;
    } else {
        result.error = ReadAll(fs, fd, result.data);
    }
    if (fs.Close(fd) != 0 && result.error == 0 && fromMedium) result.error = errno;
    if (result.error != 0) result.data.clear();
    return result;
}

}  // namespace

ReadResult ReadWholeFile(const std::string& path) { return Read(path, false); }

ReadResult ReadBackFromMedium(const std::string& path) { return Read(path, true); }

WriteResult CheckReplaceable(const std::string& path) {
    FileSystem& fs = CurrentFileSystem();
    struct stat old {};
    if (fs.Stat(path, old) == 0) {
        if (S_ISDIR(old.st_mode)) return {WriteStatus::Failed, EISDIR};
        if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
            return {WriteStatus::NotReplaceable, EACCES};
        }
    }
    if (fs.Access(FolderOf(path), W_OK) != 0) {
        const int error = errno;
        const bool readOnly = error == EACCES || error == EPERM || error == EROFS;
        return {readOnly ? WriteStatus::NotReplaceable : WriteStatus::Failed, error};
    }
    return {};
}

WriteResult WriteFileSafely(const std::string& path, const std::string& data) {
    FileSystem& fs = CurrentFileSystem();
    if (const WriteResult check = CheckReplaceable(path); !check.ok()) return check;
    const std::string folder = FolderOf(path);
    mode_t mode = NewFileMode();
    struct stat old {};
    if (fs.Stat(path, old) == 0) mode = old.st_mode & 07777;

    std::string temp = folder + "/." + BaseNameOf(path) + ".XXXXXX";
    const int fd = fs.MakeTemporary(temp);
    if (fd < 0) return {WriteStatus::Failed, errno};

    int error = 0;
    if (!WriteAll(fs, fd, data) || fs.ChangeMode(fd, mode) != 0 || fs.Sync(fd) != 0) error = errno;
    if (fs.Close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && fs.Rename(temp, path) != 0) error = errno;
    if (error != 0) {
        fs.Unlink(temp);
        return {WriteStatus::Failed, error};
    }
    if (const int syncError = OnFolder(fs, folder, [&fs](int dir) { return fs.Sync(dir); });
        syncError != 0) {
        return {WriteStatus::Failed, syncError};
    }
    return {};
}

int SyncFileSystemOf(const std::string& folder) {
    FileSystem& fs = CurrentFileSystem();
    return OnFolder(fs, folder, [&fs](int dir) { return fs.SyncFileSystem(dir); });
}

std::string ErrorText(int error) { return std::strerror(error); }

}  // namespace tkx::platform
