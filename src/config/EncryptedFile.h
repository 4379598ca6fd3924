// The layout of an encrypted configuration file (*.cry):
//
//   signature line  "TKX40kHz-GPRS", possibly with characters of code 32 or below around it
//   line break      one or more CR and LF bytes
//   header          22 bytes: 0..9 not interpreted, 10..21 the device identifier in plain
//   cipher text     GOST 28147-89 blocks of 8 bytes up to the end of what was read
//
// Deciphered and unchained, the n cipher text bytes hold L filler bytes, the configuration text,
// its CRC-16 (high byte, low byte) and L itself in the last byte. Only the first 2049 bytes of a
// file are ever read.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tkx::config {

inline constexpr std::string_view kSignature = "TKX40kHz-GPRS";
inline constexpr std::size_t kEncryptedReadLimit = 2049;
inline constexpr std::size_t kHeaderSize = 22;
inline constexpr std::size_t kIdentifierOffset = 10;
inline constexpr std::size_t kIdentifierSize = 12;
inline constexpr std::size_t kIdentifierReadLimit = 100;

// A file name with the extension of encrypted configuration files, ".cry" in any letter case.
bool HasEncryptedExtension(std::string_view path);

// Where the header starts: after the signature line and the CR and LF bytes behind it. Nothing
// when the signature line is not "TKX40kHz-GPRS" (letter case and surrounding characters of code
// 32 or below aside). May equal the size of `bytes`.
std::optional<std::size_t> HeaderStart(std::string_view bytes);

// The 12 identifier characters of the header, when the signature is right and the line break is
// followed by more than 22 bytes.
std::optional<std::string> IdentifierOf(std::string_view bytes);

}  // namespace tkx::config
