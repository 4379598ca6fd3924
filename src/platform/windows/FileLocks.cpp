// A file is held by an exclusive lock on its first byte (LockFileEx), as HoldAsWriter holds it. A
// folder's data cannot be locked: it is held by a handle that lets others in for everything but
// listing it, so that a second holder's open, which asks to list it, fails with a sharing
// violation while the first is open. Names in the folder can still be made, renamed and removed.
#include "platform/FileLocks.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>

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
            wide.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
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

}  // namespace tkx::platform
