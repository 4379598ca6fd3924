// SHA-256 of a byte string, for the fingerprints of written configuration files in manifests and
// journals.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tkx::config {

std::array<std::uint8_t, 32> Sha256(std::string_view bytes);

// The digest as 64 lower-case hexadecimal digits, as sha256sum prints it.
std::string Sha256Hex(std::string_view bytes);

}  // namespace tkx::config
