/*
 * Recognises encrypted files in two ways: by a ".cry" ending of the file name in any letter case,
 * and by a first line that reads as the signature. The header starts after that line, and the
 * identifier is read at a fixed offset inside it.
 */
#include "config/EncryptedFile.h"

#include "config/AsciiCase.h"

namespace tkx::config {

bool HasEncryptedExtension(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return EndsWithIgnoringCase(name, ".cry");
}

namespace {

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }
bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

}  // namespace

// The first line, trimmed of bytes at or below space, must equal the signature ignoring case.
// Every following CR and LF is then skipped, so any mix of line breaks leads to the same header
// start.
std::optional<std::size_t> HeaderStart(std::string_view bytes) {
    std::size_t end = 0;
    while (end < bytes.size() && !IsLineBreak(bytes[end])) ++end;
    std::size_t first = 0;
    std::size_t last = end;
    while (first < last && IsBlank(bytes[first])) ++first;
    while (last > first && IsBlank(bytes[last - 1])) --last;
    if (!EqualIgnoringCase(bytes.substr(first, last - first), kSignature)) return std::nullopt;
    while (end < bytes.size() && IsLineBreak(bytes[end])) ++end;
    return end;
}

std::optional<std::string> IdentifierOf(std::string_view bytes) {
    const std::optional<std::size_t> header = HeaderStart(bytes);
    // Requires at least one byte past the whole header, as the cipher text does.
    if (!header || *header + kHeaderSize >= bytes.size()) return std::nullopt;
    return std::string(bytes.substr(*header + kIdentifierOffset, kIdentifierSize));
}

}  // namespace tkx::config
