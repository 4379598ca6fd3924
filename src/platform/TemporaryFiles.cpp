/*
 * Builds and recognises the names of temporary files and staging folders. Each name is a fixed
 * marker followed by six characters that mkstemp or mkdtemp fill in. Recognising a name checks the
 * marker and that those last six characters are ASCII letters or digits.
 */
#include "platform/TemporaryFiles.h"

#include <string_view>

namespace tkx::platform {
namespace {

constexpr std::string_view kMarker = ".tkx40-";
constexpr std::string_view kStaging = ".tkx40-batch-";
constexpr std::size_t kRandomPart = 6;  // the X's mkstemp and mkdtemp fill in

bool IsAlphanumeric(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool EndsInRandomPart(std::string_view name) {
    if (name.size() < kRandomPart) return false;
    for (const char c : name.substr(name.size() - kRandomPart)) {
        if (!IsAlphanumeric(c)) return false;
    }
    return true;
}

}  // namespace

std::string TemporaryPattern(const std::string& baseName) {
    return "." + baseName + std::string(kMarker) + std::string(kRandomPart, 'X');
}

bool IsTemporaryName(const std::string& name) {
    const std::size_t tail = kMarker.size() + kRandomPart;
    // tail + 2 leaves room for the leading dot and at least one character of the base name, so
    // ".a.tkx40-Ab12Cd" is the shortest name accepted. Staging names are refused outright.
    if (name.size() < tail + 2 || name.front() != '.' || IsStagingName(name)) return false;
    const std::string_view end = std::string_view(name).substr(name.size() - tail);
    return end.substr(0, kMarker.size()) == kMarker && EndsInRandomPart(end);
}

std::string StagingPattern() { return std::string(kStaging) + std::string(kRandomPart, 'X'); }

bool IsStagingName(const std::string& name) {
    // A staging name must be exactly the marker and six letters or digits, with nothing before or
    // after.
    return name.size() == kStaging.size() + kRandomPart &&
           std::string_view(name).substr(0, kStaging.size()) == kStaging && EndsInRandomPart(name);
}

}  // namespace tkx::platform
