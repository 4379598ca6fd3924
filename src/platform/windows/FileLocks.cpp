// A file is held by an exclusive lock on its first byte (LockFileEx), as HoldAsWriter holds it. A
// folder's data cannot be locked: it is held by a handle with the right to remove it that lets no
// other handle with that right in, so that a second holder's open fails with a sharing violation
// while the first is open. The folder can still be listed, and names in it made, renamed and
// removed; the folder itself is removed only once let go.
#include "platform/FileLocks.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/windows/WideText.h"

namespace tkx::platform {

bool TryHold(int fd) {
    OVERLAPPED at{};
    return ::LockFileEx(reinterpret_cast<HANDLE>(::_get_osfhandle(fd)),
                        LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at) != 0;
}

int OpenHeldFolder(const std::string& path, bool wait) {
    const std::wstring wide = windows::WidePath(path);
    for (;;) {
        const HANDLE folder = ::CreateFileW(
            wide.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
            FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (folder != INVALID_HANDLE_VALUE) {
            const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(folder), _O_RDONLY);
            if (fd < 0) {
                ::CloseHandle(folder);
                errno = EMFILE;
            }
            return fd;
        }
        const DWORD error = ::GetLastError();
        if (error == ERROR_SHARING_VIOLATION && wait) {
            ::Sleep(10);
            continue;
        }
        errno = error == ERROR_SHARING_VIOLATION ? EWOULDBLOCK : windows::ErrnoOf(error);
        return -1;
    }
}

// Through the holding handle itself: no other handle may ask for the right to rename it.
int RenameHeldFolder(int fd, const std::string&, const std::string& to) {
    const std::wstring target = windows::WidePath(to);
    std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + target.size() * sizeof(wchar_t));
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->ReplaceIfExists = FALSE;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(target.size() * sizeof(wchar_t));
    std::memcpy(rename->FileName, target.data(), rename->FileNameLength);
    if (!::SetFileInformationByHandle(reinterpret_cast<HANDLE>(::_get_osfhandle(fd)),
                                      FileRenameInfo, rename, static_cast<DWORD>(buffer.size()))) {
        return windows::FailWithLastError();
    }
    return 0;
}

void LetGoOfFolder(int fd, const std::string& path) {
    ::_close(fd);
    ::RemoveDirectoryW(windows::WidePath(path).c_str());
}

}  // namespace tkx::platform
