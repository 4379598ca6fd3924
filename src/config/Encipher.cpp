/*
 * Builds an encrypted configuration file. The plain part is made of random filler bytes, the text,
 * the text's CRC-16 (high byte, then low byte) and the filler length. That plain part is chained,
 * then enciphered block by block, and placed behind a plain header. The filler length is chosen so
 * the plain part fills whole 8-byte blocks and the file stays within the read limit. A fixed seed
 * makes both the length and the filler bytes repeatable.
 */
#include "config/Encipher.h"

#include <random>
#include <vector>

#include "config/Chaining.h"
#include "config/Crc16.h"
#include "config/EncryptedFile.h"
#include "config/Gost28147.h"

namespace tkx::config {
namespace {

constexpr std::size_t kTrailerSize = 3;  // check sum high and low byte, text offset
constexpr std::string_view kLineBreak = "\r\n";

// The finished file's size: signature line, CR LF, header, then the plain part of filler, text and
// trailer.
std::size_t FileSize(std::size_t filler, std::size_t textSize) {
    return kSignature.size() + kLineBreak.size() + kHeaderSize + filler + textSize + kTrailerSize;
}

bool MakesWholeBlocks(std::size_t filler, std::size_t textSize) {
    return (filler + textSize + kTrailerSize) % kGostBlockSize == 0;
}

std::string Header(std::string_view identifier) {
    std::string id(identifier.substr(0, kIdentifierSize));
    // An identifier shorter than kIdentifierSize is filled with "0" on the right; a longer one was
    // cut by the line above.
    id.resize(kIdentifierSize, '0');
    return std::string(kSignature) + std::string(kLineBreak) + std::string(kHeaderTag) + id;
}

}  // namespace

int SmallestFiller(std::size_t textSize) {
    // Example: a 10-byte text gives (10 + 3) % 8 = 5 and a filler of 3, so 3 + 10 + 3 = 16. When
    // the rest is 0 the result is a full block, not 0, since a filler must be at least 1.
    const auto rest = static_cast<int>((textSize + kTrailerSize) % kGostBlockSize);
    return rest == 0 ? static_cast<int>(kGostBlockSize) : static_cast<int>(kGostBlockSize) - rest;
}

EncipherResult Encipher(std::string_view text, std::string_view keyText,
                        std::string_view identifier, const EncipherOptions& options) {
    if (keyText.size() < kGostKeySize) return {EncipherCode::ShortKey, {}};
    std::mt19937 random(options.seed ? *options.seed : std::random_device{}());

    std::size_t filler = 0;
    if (options.filler) {
        if (*options.filler < 1 || *options.filler > kMaxFiller ||
            !MakesWholeBlocks(static_cast<std::size_t>(*options.filler), text.size())) {
            return {EncipherCode::BadFiller, {}};
        }
        filler = static_cast<std::size_t>(*options.filler);
    } else {
        std::vector<std::size_t> fitting;
        // Every whole-block length from the smallest up to 255 that keeps the file within the read
        // limit is a candidate; one is then picked uniformly.
        for (int n = SmallestFiller(text.size()); n <= kMaxFiller; n += kGostBlockSize) {
            const auto size = static_cast<std::size_t>(n);
            if (FileSize(size, text.size()) <= kEncryptedReadLimit) fitting.push_back(size);
        }
        if (fitting.empty()) return {EncipherCode::TooLong, {}};
        filler = fitting[std::uniform_int_distribution<std::size_t>(0, fitting.size() - 1)(random)];
    }
    // Catches an explicit filler that makes whole blocks yet gives a file too long to be read.
    if (FileSize(filler, text.size()) > kEncryptedReadLimit) return {EncipherCode::TooLong, {}};

    std::uniform_int_distribution<int> byte(0, 255);
    std::string plain;
    plain.reserve(filler + text.size() + kTrailerSize);
    for (std::size_t i = 0; i < filler; ++i) plain += static_cast<char>(byte(random));
    plain += text;
    const std::uint16_t crc = Crc16(text);
    plain += static_cast<char>(crc >> 8);
    plain += static_cast<char>(crc & 0xFF);
    // The filler length fits this last byte because it is at most 255; the reader takes it as the
    // text's offset.
    plain += static_cast<char>(filler);

    // Chaining comes before enciphering because the reader deciphers first and unchains
    // afterwards.
    Chain(plain);
    EncipherEcb(MakeGostKey(keyText), plain);
    return {EncipherCode::Ok, Header(identifier) + plain};
}

}  // namespace tkx::config
