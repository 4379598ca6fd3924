// Deciphering an encrypted configuration file (layout in EncryptedFile.h) with a key text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tkx::config {

enum class DecipherCode : std::uint8_t {
    Ok = 0,
    BadSignature = 1,
    BadSize = 2,   // also a header cut short and an empty cipher text part
    ShortKey = 3,  // fewer than 32 characters of key text
    BadCrc = 4,    // a wrong key or a damaged file: the two cannot be told apart
};

struct DecipherResult {
    DecipherCode code = DecipherCode::BadSignature;
    std::string text;  // the configuration text; empty unless code is Ok
};

// The bytes read from a file in, the code and the text out. The key text is used as given: the
// caller has already made it at least 32 characters long (only the first 32 count).
DecipherResult DecipherBytes(std::string_view bytes, std::string_view keyText);

}  // namespace tkx::config
