#include "platform/MoveFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/CandidateNames.h"
#include "platform/FileIo.h"
#include "platform/FileSystem.h"

namespace tkx::platform {
namespace {

std::string BaseNameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// rename() that never replaces: 0, or -1 with errno (EEXIST when the name is taken). Where the
// file system cannot refuse a replacement itself, a look comes first.
int RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return -1;
    }
    return CurrentFileSystem().Rename(from, to);
}

// Both folders flushed, so that the move outlives a power cut; 0 or the first errno.
int SyncBoth(const std::string& from, const std::string& to) {
    const int target = SyncFolderOf(to);
    const int source = SyncFolderOf(from);
    return target != 0 ? target : source;
}

// Across file systems: a complete copy on the medium under a free name first, then the
// original removed.
MoveResult CopyThenRemove(const std::string& path, const std::string& folder) {
    const ReadResult file = ReadWholeFile(path);
    if (!file.ok()) return {false, {}, file.error != 0 ? file.error : EINVAL, false};
    const std::string name = BaseNameOf(path);
    for (int n = 1; n <= kMostCandidateNames; ++n) {
        const std::string target = folder + "/" + CandidateName(name, n);
        struct stat st {};
        if (::lstat(target.c_str(), &st) == 0) continue;
        Replacement copy;
        if (const WriteResult written = PrepareReplacement(target, file.data, copy);
            !written.ok()) {
            return {false, {}, written.error, false};
        }
        if (RenameNoReplace(copy.temporary, target) != 0) {
            const int error = errno;
            DiscardReplacement(copy);
            if (error == EEXIST) continue;
            return {false, {}, error, false};
        }
        copy.temporary.clear();
        if (const int error = SyncFolderOf(target); error != 0) {
            // The copy may not outlive a power cut: the original stays.
            return {false, target, error, true};
        }
        if (CurrentFileSystem().Unlink(path) != 0) return {false, target, errno, true};
        return {true, target, SyncFolderOf(path), true};
    }
    return {false, {}, EEXIST, false};
}

}  // namespace

MoveResult MoveIntoFolder(const std::string& path, const std::string& folder) {
    const std::string name = BaseNameOf(path);
    for (int n = 1; n <= kMostCandidateNames; ++n) {
        const std::string target = folder + "/" + CandidateName(name, n);
        if (RenameNoReplace(path, target) == 0)
            return {true, target, SyncBoth(path, target), false};
        if (errno == EEXIST) continue;
        if (errno == EXDEV) return CopyThenRemove(path, folder);
        return {false, {}, errno, false};
    }
    return {false, {}, EEXIST, false};
}

}  // namespace tkx::platform
