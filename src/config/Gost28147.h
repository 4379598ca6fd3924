// The GOST 28147-89 block cipher in simple-substitution (electronic code book) mode with the TC26
// "param-Z" substitution table (OID 1.2.643.7.1.2.5.1.1, the table of GOST R 34.12-2015 "Magma").
//
// Byte layout: a key is 32 bytes, word Kj being the little-endian word of bytes 4j..4j+3; a block
// is 8 bytes, N1 the little-endian word of bytes 0..3 and N2 of bytes 4..7.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tkx::config {

using GostKey = std::array<std::uint32_t, 8>;

inline constexpr std::size_t kGostKeySize = 32;
inline constexpr std::size_t kGostBlockSize = 8;

// The working key from the first 32 characters of a key text (character codes as bytes). The text
// must have at least 32 characters; the rest is ignored.
GostKey MakeGostKey(std::string_view keyText);

// Each whole 8-byte block of `data`, in place; a trailing partial block is left as it is.
void EncipherEcb(const GostKey& key, std::string& data);
void DecipherEcb(const GostKey& key, std::string& data);

}  // namespace tkx::config
