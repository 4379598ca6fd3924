#include "config/EncryptedFile.h"

#include <algorithm>
#include <cctype>

#include "config/FileHead.h"

namespace tkx::config {

bool HasEncryptedExtension(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    constexpr std::string_view kExtension = ".cry";
    if (name.size() < kExtension.size()) return false;
    const std::string_view extension = name.substr(name.size() - kExtension.size());
    return std::equal(extension.begin(), extension.end(), kExtension.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}
namespace {

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }
bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The signature compares in upper case. Only ASCII letters need folding: no other letter of
// Windows-1251 has an ASCII letter as its upper-case form.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    }
    return true;
}

}  // namespace

std::optional<std::size_t> HeaderStart(std::string_view bytes) {
    std::size_t end = 0;
    while (end < bytes.size() && !IsLineBreak(bytes[end])) ++end;
    std::size_t first = 0;
    std::size_t last = end;
    while (first < last && IsBlank(bytes[first])) ++first;
    while (last > first && IsBlank(bytes[last - 1])) --last;
    if (!SameIgnoringCase(bytes.substr(first, last - first), kSignature)) return std::nullopt;
    while (end < bytes.size() && IsLineBreak(bytes[end])) ++end;
    return end;
}

std::optional<std::string> IdentifierOf(std::string_view bytes) {
    const std::optional<std::size_t> header = HeaderStart(bytes);
    if (!header || *header + kHeaderSize >= bytes.size()) return std::nullopt;
    return std::string(bytes.substr(*header + kIdentifierOffset, kIdentifierSize));
}

std::optional<std::string> ReadIdentifier(const std::string& fileName) {
    return IdentifierOf(ReadFileHead(fileName, kIdentifierReadLimit).bytes);
}

}  // namespace tkx::config
