// A writer holds its temporary file with an exclusive lock on its first byte (LockFileEx); a
// leftover is one whose lock can be taken.
#include "platform/TemporaryFiles.h"

#include <io.h>
#include <windows.h>

#include <ctime>

#include "platform/FileLocks.h"
#include "platform/FileSystem.h"
#include "platform/FolderListing.h"
#include "platform/windows/WideText.h"

namespace tkx::platform {
namespace {

HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(::_get_osfhandle(fd)); }

bool Lock(int fd, DWORD flags) {
    OVERLAPPED at{};
    return ::LockFileEx(HandleOf(fd), LOCKFILE_EXCLUSIVE_LOCK | flags, 0, 1, 0, &at) != 0;
}

void RemoveStaging(const std::string& path) {
    {
        FolderListing dir(path);
        ListedName entry;
        while (dir.Next(entry)) {
            ::DeleteFileW(windows::WidePath(path + "\\" + entry.name).c_str());
        }
    }
    ::RemoveDirectoryW(windows::WidePath(path).c_str());
}

}  // namespace

void RemoveStagingFolder(const std::string& path) { RemoveStaging(path); }

int HoldAsWriter(int fd) { return Lock(fd, 0) ? 0 : windows::ErrnoOf(::GetLastError()); }

void RemoveLeftoverTemporaries(const std::string& folder, long graceSeconds) {
    FolderListing dir(folder);
    const std::time_t now = std::time(nullptr);
    ListedName entry;
    FileSystem& fs = RealFileSystem();
    while (dir.Next(entry)) {
        const bool staging = IsStagingName(entry.name);
        if (!staging && !IsTemporaryName(entry.name)) continue;
        const std::string path = folder + "\\" + entry.name;
        FileStatus st;
        if (fs.Stat(path, st) != 0 || st.kind != (staging ? FileKind::Folder : FileKind::File) ||
            now - st.modified < graceSeconds) {
            continue;
        }
        if (staging) {
            // A staging folder's writer holds the folder (OpenHeldFolder) for the batch's life;
            // a held folder cannot be removed, so it is let go of before.
            const int held = OpenHeldFolder(path, false);
            if (held < 0) continue;
            CloseFd(held);
            RemoveStaging(path);
            continue;
        }
        const int fd = fs.Open(path, open_flag::kRead | open_flag::kNoFollow, 0);
        if (fd < 0) continue;
        const bool gone = Lock(fd, LOCKFILE_FAIL_IMMEDIATELY);
        CloseFd(fd);
        if (gone) fs.Unlink(path);
    }
}

}  // namespace tkx::platform
