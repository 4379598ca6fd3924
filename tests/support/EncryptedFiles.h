// Building encrypted configuration files byte by byte, including ones that the encipher path
// would never make.
#pragma once

#include <string>

#include "config/Chaining.h"
#include "config/Crc16.h"
#include "config/Gost28147.h"

namespace tkx::test {

inline const std::string kFileKey = "0123456789abcdefghijklmnopqrstuv";  // 32 characters
inline const std::string kHeader =
    "0000000000"
    "0123456789AB";  // 22 bytes

// Filler, text, CRC-16 of the text (high byte first) and the filler length L.
inline std::string PlainData(const std::string& text, int filler) {
    std::string plain(static_cast<std::size_t>(filler), 'f');
    plain += text;
    const std::uint16_t crc = config::Crc16(text);
    plain += static_cast<char>(crc >> 8);
    plain += static_cast<char>(crc & 0xFF);
    plain += static_cast<char>(filler);
    return plain;
}

// Chained and enciphered.
inline std::string Sealed(std::string plain, const std::string& key = kFileKey) {
    config::Chain(plain);
    config::EncipherEcb(config::MakeGostKey(key), plain);
    return plain;
}

}  // namespace tkx::test
