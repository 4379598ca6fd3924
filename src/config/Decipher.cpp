#include "config/Decipher.h"

#include "config/Chaining.h"
#include "config/Crc16.h"
#include "config/EncryptedFile.h"
#include "config/Gost28147.h"

namespace tkx::config {

DecipherResult DecipherBytes(std::string_view bytes, std::string_view keyText) {
    if (keyText.size() < kGostKeySize) return {DecipherCode::ShortKey, {}};
    const std::optional<std::size_t> header = HeaderStart(bytes);
    if (!header) return {DecipherCode::BadSignature, {}};

    // The cipher text needs a whole header before it, and at least one block of its own: its
    // last three bytes are the check sum and the text offset.
    const std::size_t start = *header + kHeaderSize;
    if (start >= bytes.size() || (bytes.size() - start) % kGostBlockSize != 0) {
        return {DecipherCode::BadSize, {}};
    }
    std::string plain(bytes.substr(start));
    DecipherEcb(MakeGostKey(keyText), plain);
    Unchain(plain);

    const std::size_t n = plain.size();
    const std::size_t offset = static_cast<unsigned char>(plain[n - 1]);
    const std::size_t textEnd = n - 3;
    const std::string_view text =
        offset < textEnd ? std::string_view(plain).substr(offset, textEnd - offset) : "";
    const unsigned stored =
        static_cast<unsigned char>(plain[n - 3]) << 8 | static_cast<unsigned char>(plain[n - 2]);
    if (Crc16(text) != stored) return {DecipherCode::BadCrc, {}};
    return {DecipherCode::Ok, std::string(text)};
}

}  // namespace tkx::config
