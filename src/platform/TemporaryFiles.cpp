#include "platform/TemporaryFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <memory>
#include <string_view>

namespace tkx::platform {
namespace {

constexpr std::string_view kMarker = ".tkx40-";
constexpr std::size_t kRandomPart = 6;  // the X's mkstemp fills in

bool IsAlphanumeric(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

std::string TemporaryPattern(const std::string& baseName) {
    return "." + baseName + std::string(kMarker) + std::string(kRandomPart, 'X');
}

bool IsTemporaryName(const std::string& name) {
    const std::size_t tail = kMarker.size() + kRandomPart;
    if (name.size() < tail + 2 || name.front() != '.') return false;
    const std::string_view end = std::string_view(name).substr(name.size() - tail);
    if (end.substr(0, kMarker.size()) != kMarker) return false;
    for (const char c : end.substr(kMarker.size())) {
        if (!IsAlphanumeric(c)) return false;
    }
    return true;
}

void RemoveLeftoverTemporaries(const std::string& folder, long minimumAgeSeconds) {
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) return;
    const int dirFd = ::dirfd(dir.get());
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (!IsTemporaryName(name)) continue;
        struct stat st {};
        if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
        if (now - st.st_mtime < minimumAgeSeconds) continue;
        ::unlinkat(dirFd, name.c_str(), 0);
    }
}

}  // namespace tkx::platform
