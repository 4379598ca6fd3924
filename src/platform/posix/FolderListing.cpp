/*
 * Lists a folder's names through opendir and readdir, with the DIR handle and the last errno kept
 * behind the State pointer. Next skips "." and ".." and takes each kind from readdir's d_type when
 * it can. KindOf asks the file system through the open folder, following links, for names whose
 * type readdir left unclear. A folder that fails to open lists nothing, and error() tells why.
 */
#include "platform/FolderListing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>

namespace tkx::platform {

struct FolderListing::State {
    DIR* dir = nullptr;
    int error = 0;
};

FolderListing::FolderListing(const std::string& folder) : state_(std::make_unique<State>()) {
    // An empty folder name means the current folder.
    state_->dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!state_->dir) state_->error = errno;
}

FolderListing::~FolderListing() {
    if (state_->dir) ::closedir(state_->dir);
}

bool FolderListing::ok() const { return state_->dir != nullptr; }
int FolderListing::error() const { return state_->error; }
int FolderListing::fd() const { return state_->dir ? ::dirfd(state_->dir) : -1; }

bool FolderListing::Next(ListedName& entry) {
    if (!state_->dir) return false;
    for (;;) {
        // errno is cleared first, because readdir returns null both at the end and on failure, and
        // only a failure sets errno.
        errno = 0;
        const dirent* found = ::readdir(state_->dir);
        if (!found) {
            if (errno != 0) state_->error = errno;
            return false;
        }
        const std::string_view name = found->d_name;
        if (name == "." || name == "..") continue;
        entry.name = name;
        switch (found->d_type) {
            case DT_REG:
                entry.kind = FileKind::File;
                break;
            case DT_DIR:
                entry.kind = FileKind::Folder;
                break;
            case DT_LNK:
                entry.kind = FileKind::Link;
                break;
            // DT_UNKNOWN, which some file systems return, falls here too, and KindOf can then find
            // the real kind.
            default:
                entry.kind = FileKind::Other;
                break;
        }
        return true;
    }
}

FileKind FolderListing::KindOf(const std::string& name) const {
    struct stat st {};
    if (!state_->dir || ::fstatat(::dirfd(state_->dir), name.c_str(), &st, 0) != 0) {
        return FileKind::Other;
    }
    if (S_ISREG(st.st_mode)) return FileKind::File;
    if (S_ISDIR(st.st_mode)) return FileKind::Folder;
    return FileKind::Other;
}

}  // namespace tkx::platform
