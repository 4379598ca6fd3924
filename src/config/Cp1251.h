// The one place where Windows-1251 bytes and UTF-8 meet. The record, the configuration texts and
// all files hold Windows-1251 bytes; the window and the command line speak UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tkx::config {

// Every byte has a character (the one unassigned byte, 0x98, stands for U+0098), so decoding
// never fails.
std::string Cp1251ToUtf8(std::string_view bytes);

// Fails on malformed UTF-8 and on characters that Windows-1251 cannot hold.
std::optional<std::string> Utf8ToCp1251(std::string_view utf8);

// One code point to its Windows-1251 byte, if it has one.
std::optional<char> CodePointToCp1251(char32_t codePoint);

}  // namespace tkx::config
