// The listing by FindFirstFileW over "*": every long name, matched by the caller itself (a
// pattern such as "*.cry" would also match the 8.3 short names of "b.crypt").
#include "platform/FolderListing.h"

#include <windows.h>

#include <cerrno>

#include "platform/windows/WideText.h"

namespace tkx::platform {

// Holds the open search, the entry Windows has already filled in, and an errno-style error where 0
// means none. fd stays -1 unless the folder was opened.
struct FolderListing::State {
    std::wstring folder;
    HANDLE find = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAW data{};
    bool pending = false;  // `data` holds a name not yet given out
    int error = 0;
    int fd = -1;
};

FolderListing::FolderListing(const std::string& folder) : state_(std::make_unique<State>()) {
    // An empty name lists the current folder, so "" becomes "." and the pattern becomes ".\*".
    state_->folder = windows::WidePath(folder.empty() ? "." : folder);
    const std::wstring pattern = state_->folder + L"\\*";
    state_->find = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &state_->data,
                                      FindExSearchNameMatch, nullptr, 0);
    // On failure find stays invalid, so Next returns false at once. ERROR_FILE_NOT_FOUND leaves
    // error at 0, so ok() is true for a listing with no names.
    if (state_->find == INVALID_HANDLE_VALUE) {
        const DWORD code = ::GetLastError();
        // An empty drive root lists nothing; anything else is an error.
        if (code != ERROR_FILE_NOT_FOUND) state_->error = windows::ErrnoOf(code);
        return;
    }
    // The first name is already in data; pending lets the first Next return it without calling
    // FindNextFileW.
    state_->pending = true;
    // The folder is opened only after a successful search, and a failed Open leaves fd negative.
    state_->fd = RealFileSystem().Open(folder.empty() ? "." : folder, open_flag::kFolder, 0);
}

FolderListing::~FolderListing() {
    // Only the handles that were actually obtained are released.
    if (state_->find != INVALID_HANDLE_VALUE) ::FindClose(state_->find);
    if (state_->fd >= 0) CloseFd(state_->fd);
}

bool FolderListing::ok() const { return state_->error == 0; }
int FolderListing::error() const { return state_->error; }
int FolderListing::fd() const { return state_->fd; }

bool FolderListing::Next(ListedName& entry) {
    while (state_->find != INVALID_HANDLE_VALUE) {
        // The search advances only when no name is pending. ERROR_NO_MORE_FILES ends the listing
        // without an error; any other failure records an errno.
        if (!state_->pending && !::FindNextFileW(state_->find, &state_->data)) {
            const DWORD code = ::GetLastError();
            if (code != ERROR_NO_MORE_FILES) state_->error = windows::ErrnoOf(code);
            return false;
        }
        state_->pending = false;
        const std::wstring_view name = state_->data.cFileName;
        if (name == L"." || name == L"..") continue;
        entry.name = windows::Narrow(name);
        const DWORD attributes = state_->data.dwFileAttributes;
        // The reparse test comes first, so attributes DIRECTORY|REPARSE_POINT give Link, not
        // Folder.
        entry.kind = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) ? FileKind::Link
                     : (attributes & FILE_ATTRIBUTE_DIRECTORY)   ? FileKind::Folder
                                                                 : FileKind::File;
        return true;
    }
    return false;
}

FileKind FolderListing::KindOf(const std::string& name) const {
    FileStatus status;
    // Stats folder\name through RealFileSystem, and any failure yields Other rather than an error.
    if (RealFileSystem().Stat(windows::Narrow(state_->folder) + "\\" + name, status) != 0) {
        return FileKind::Other;
    }
    return status.kind;
}

}  // namespace tkx::platform
