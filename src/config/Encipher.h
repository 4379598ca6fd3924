// Making an encrypted configuration file (layout in EncryptedFile.h): the inverse of Decipher, for
// test files and for preparing files for the device. The configurator's window never writes them.
//
// The file starts with the line "TKX40kHz-GPRS" CR LF; header bytes 0..9, which no reader
// interprets, hold the plain tag "TKX40CRY01" (format of this writer, version 1), bytes 10..21 the
// identifier.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tkx::config {

inline constexpr std::string_view kHeaderTag = "TKX40CRY01";
inline constexpr int kMaxFiller = 255;

struct EncipherOptions {
    // The number of filler bytes in front of the text, 1..255; nothing: a random number that
    // makes whole blocks and keeps the file within the 2049 bytes that are read.
    std::optional<int> filler;
    // Seeds the filler's length and bytes; nothing: a fresh random seed.
    std::optional<std::uint32_t> seed;
};

enum class EncipherCode : std::uint8_t {
    Ok,
    ShortKey,   // fewer than 32 characters of key text
    BadFiller,  // outside 1..255, or the data would not fill whole 8-byte blocks
    TooLong,    // the file would be longer than the 2049 bytes that are read
};

struct EncipherResult {
    EncipherCode code = EncipherCode::Ok;
    std::string file;  // the whole file; empty unless code is Ok
};

// The key text is used as given (at least 32 characters, only the first 32 count). The identifier
// is cut or filled with "0" to 12 characters.
EncipherResult Encipher(std::string_view text, std::string_view keyText,
                        std::string_view identifier, const EncipherOptions& options = {});

// The smallest filler length that makes whole blocks for a text of this size; the others are it
// plus multiples of 8.
int SmallestFiller(std::size_t textSize);

}  // namespace tkx::config
