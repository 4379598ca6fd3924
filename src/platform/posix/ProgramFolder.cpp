/*
 * Locates the program's folder through /proc/self/exe and picks the default save folder. The order
 * is the program's folder when writable and not a system folder, then the documents folder from
 * user-dirs.dirs, then home, then the program's folder anyway.
 */
#include "platform/ProgramFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "edit/ProgramSettings.h"
#include "platform/FileIo.h"
#include "platform/UserFolders.h"

namespace tkx::platform {
namespace {

bool IsFolder(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool IsSystemFolder(const std::string& folder) {
    static constexpr std::string_view kSystemFolders[] = {"/usr/", "/bin/", "/sbin/", "/opt/"};
    // The trailing separator makes "/usr" match "/usr/" while "/usrx" does not.
    const std::string path = edit::WithTrailingSeparator(folder);
    for (std::string_view system : kSystemFolders) {
        if (path.starts_with(system)) return true;
    }
    struct stat st {};
    // A folder owned by another user counts as a system folder; one that cannot be stat'ed does
    // not.
    return ::stat(folder.c_str(), &st) == 0 && st.st_uid != ::geteuid();
}

std::string ProgramFolder() {
    std::vector<char> buffer(4096);
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    // A failed or possibly truncated link falls back to "./".
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) return "./";
    const std::string path(buffer.data(), static_cast<std::size_t>(length));
    // The kept slash ends the folder, so names can be appended directly.
    return path.substr(0, path.rfind('/') + 1);
}

std::string DefaultSaveFolder(const std::string& programFolder) {
    if (!IsSystemFolder(programFolder) && ::access(programFolder.c_str(), W_OK | X_OK) == 0) {
        return programFolder;
    }
    const std::string home = HomeFolder();
    const std::string documents =
        DocumentsFolderOf(ReadWholeFile(ConfigHome() + "/user-dirs.dirs").data, home);
    if (IsFolder(documents)) return edit::WithTrailingSeparator(documents);
    if (IsFolder(home)) return edit::WithTrailingSeparator(home);
    return programFolder;
}

}  // namespace tkx::platform
