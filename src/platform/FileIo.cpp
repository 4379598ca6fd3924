#include "platform/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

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

bool WriteAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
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

int SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int result = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return result;
}

}  // namespace

ReadResult ReadWholeFile(const std::string& path) {
    ReadResult result;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        result.error = errno;
        return result;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        result.error = EISDIR;
        return result;
    }
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            result.error = errno;
            result.data.clear();
            break;
        }
        if (n == 0) break;
        result.data.append(buffer.data(), static_cast<std::size_t>(n));
    }
    ::close(fd);
    return result;
}

WriteResult WriteFileSafely(const std::string& path, const std::string& data) {
    const std::string folder = FolderOf(path);
    mode_t mode = NewFileMode();
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) {
        if (S_ISDIR(old.st_mode)) return {WriteStatus::Failed, EISDIR};
        if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
            return {WriteStatus::NotReplaceable, EACCES};
        }
        mode = old.st_mode & 07777;
    }
    if (::access(folder.c_str(), W_OK) != 0) {
        const int error = errno;
        const bool readOnly = error == EACCES || error == EPERM || error == EROFS;
        return {readOnly ? WriteStatus::NotReplaceable : WriteStatus::Failed, error};
    }

    std::string temp = folder + "/." + BaseNameOf(path) + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return {WriteStatus::Failed, errno};

    int error = 0;
    if (!WriteAll(fd, data) || ::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temp.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        return {WriteStatus::Failed, error};
    }
    if (const int syncError = SyncFolder(folder); syncError != 0) {
        return {WriteStatus::Failed, syncError};
    }
    return {};
}

std::string ErrorText(int error) { return std::strerror(error); }

}  // namespace tkx::platform
