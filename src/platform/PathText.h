// Paths of std::filesystem from and to the program's UTF-8 text. A plain std::string is read in
// the ANSI code page on Windows, which holds few of the names a user gives; UTF-8 holds them all,
// on every system (on POSIX the bytes pass unchanged, whatever they are).
#pragma once

#include <filesystem>
#include <string>

namespace tkx::platform {

inline std::filesystem::path PathOf(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string TextOf(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace tkx::platform
