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
    const std::string path = edit::WithTrailingSeparator(folder);
    for (std::string_view system : kSystemFolders) {
        if (path.starts_with(system)) return true;
    }
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && st.st_uid != ::geteuid();
}

std::string ProgramFolder() {
    std::vector<char> buffer(4096);
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) return "./";
    const std::string path(buffer.data(), static_cast<std::size_t>(length));
    return path.substr(0, path.rfind('/') + 1);
}

std::string DocumentsFolderOf(std::string_view userDirs, const std::string& home) {
    constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=\"";
    std::string found;
    while (!userDirs.empty()) {
        const std::size_t end = userDirs.find('\n');
        std::string_view line = userDirs.substr(0, end);
        userDirs = end == std::string_view::npos ? std::string_view() : userDirs.substr(end + 1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        if (!line.starts_with(kKey)) continue;
        line.remove_prefix(kKey.size());
        const std::size_t quote = line.find('"');
        if (quote == std::string_view::npos) continue;
        const std::string_view value = line.substr(0, quote);
        if (value == "$HOME" || value.starts_with("$HOME/")) {
            found = home + std::string(value.substr(5));
        } else if (value.starts_with("/")) {
            found = std::string(value);
        }
    }
    // A documents folder that is the home folder itself means "none" in that file.
    if (found == home || found == home + "/") return "";
    return found;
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
