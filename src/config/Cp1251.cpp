/*
 * Converts text between Windows-1251 bytes and UTF-8. Decoding maps each byte to a code point and
 * writes it as UTF-8: bytes 0xC0 and above use arithmetic, bytes 0x80..0xBF use the table.
 * Encoding walks the UTF-8 one sequence at a time and maps each code point back the same two ways.
 * It gives up on the whole text at the first sequence or character it cannot take.
 */
#include "config/Cp1251.h"

#include <array>
#include <cstdint>

namespace tkx::config {
namespace {

// Code points of the bytes 0x80..0xFF.
constexpr std::array<char16_t, 128> kHighHalf{
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

constexpr char16_t CodePointOf(unsigned char byte) {
    if (byte < 0x80) return byte;
    // For example byte 0xC1 gives 0x0410 + 1 = 0x0411; the 64 bytes 0xC0..0xFF cover
    // 0x0410..0x044F in order.
    if (byte >= 0xC0) return static_cast<char16_t>(0x0410 + (byte - 0xC0));  // А..я
    return kHighHalf[byte - 0x80];
}

// Writes one, two or three bytes; three suffice because every code point CodePointOf returns fits
// in 16 bits. For 0x0411: 0xC0 | 0x10 = 0xD0, then 0x80 | 0x11 = 0x91.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 sequence at text[pos]; advances pos. Rejects overlong forms and surrogates.
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    int extra = 0;
    char32_t cp = 0;
    char32_t lowest = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F, lowest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, lowest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, lowest = 0x10000;
    } else {
        return std::nullopt;
    }
    // The lead byte and all its continuation bytes must lie inside the text, otherwise the
    // sequence is cut short and refused.
    if (text.size() - pos <= static_cast<std::size_t>(extra)) return std::nullopt;
    for (int i = 1; i <= extra; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (next & 0x3F);
    }
    // An overlong form decodes below its length's lowest value: C0 80 gives 0, under 0x80, and is
    // refused.
    if (cp < lowest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    pos += extra + 1;
    return cp;
}

}  // namespace

std::string Cp1251ToUtf8(std::string_view bytes) {
    std::string out;
    // Sized for mostly two-byte output; three-byte characters only make the string grow.
    out.reserve(bytes.size() * 2);
    for (char c : bytes) AppendUtf8(out, CodePointOf(static_cast<unsigned char>(c)));
    return out;
}

std::optional<char> CodePointToCp1251(char32_t codePoint) {
    if (codePoint < 0x80) return static_cast<char>(codePoint);
    if (codePoint >= 0x0410 && codePoint <= 0x044F) {
        return static_cast<char>(0xC0 + (codePoint - 0x0410));
    }
    // A linear search over the 128 table entries, so a code point maps to the first byte that
    // holds it.
    for (std::size_t i = 0; i < kHighHalf.size(); ++i) {
        if (kHighHalf[i] == codePoint) return static_cast<char>(0x80 + i);
    }
    return std::nullopt;
}

std::optional<std::string> Utf8ToCp1251(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const auto cp = NextCodePoint(utf8, pos);
        if (!cp) return std::nullopt;
        const auto byte = CodePointToCp1251(*cp);
        if (!byte) return std::nullopt;
        out += *byte;
    }
    return out;
}

}  // namespace tkx::config
