// Paths of std::filesystem from and to the program's UTF-8 text. A plain std::string is read in
// the ANSI code page on Windows, which holds few of the names a user gives; UTF-8 holds them all,
// on every system (on POSIX the bytes pass unchanged, whatever they are).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tkx::platform {

inline std::filesystem::path PathOf(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string TextOf(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// Where the last folder separator of a path stands (npos when it has none): "/" on every system,
// and the system's own where it is another ("\\" on Windows).
inline std::size_t LastSeparator(std::string_view path) {
    constexpr char separators[] = {
        '/', static_cast<char>(std::filesystem::path::preferred_separator), '\0'};
    return path.find_last_of(separators);
}

}  // namespace tkx::platform
