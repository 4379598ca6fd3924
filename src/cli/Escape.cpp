#include "cli/Escape.h"

#include <algorithm>

namespace tkx::cli {
namespace {

// The length of the well-formed UTF-8 sequence at `at` (a character of 1 to 4 bytes), or 0.
std::size_t Utf8Length(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
    }
    return length;
}

void AppendOctal(std::string& out, unsigned char c) {
    out += '\\';
    out += static_cast<char>('0' + (c >> 6));
    out += static_cast<char>('0' + ((c >> 3) & 7));
    out += static_cast<char>('0' + (c & 7));
}

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// Walks the text: `special` may write a byte its own way (true), else a control character or a
// byte outside UTF-8 goes as \ooo and everything else as it is.
template <typename Special>
std::string Escaped(std::string_view text, Special special) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (special(out, c)) {
            ++i;
            continue;
        }
        const std::size_t length = Utf8Length(text, i);
        if (length == 0 || IsControl(c)) {
            AppendOctal(out, c);
            ++i;
            continue;
        }
        out.append(text.substr(i, length));
        i += length;
    }
    return out;
}

}  // namespace

std::string EscapedFileName(std::string_view name) {
    // Printable ASCII but the backslash goes as it is: most names need no walk.
    if (std::all_of(name.begin(), name.end(),
                    [](unsigned char c) { return c >= 0x20 && c < 0x7F && c != '\\'; })) {
        return std::string(name);
    }
    return Escaped(name, [](std::string& out, unsigned char c) {
        static constexpr std::string_view kLetters = "abtnvfr";  // codes 7 to 13
        if (c == '\\') {
            out += "\\\\";
        } else if (c >= 7 && c <= 13) {
            out += '\\';
            out += kLetters[c - 7];
        } else {
            return false;
        }
        return true;
    });
}

std::string EscapedMessage(std::string_view text) {
    return Escaped(text, [](std::string& out, unsigned char c) {
        if (c != '\n' && c != '\t') return false;
        out += static_cast<char>(c);
        return true;
    });
}

}  // namespace tkx::cli
