// The message catalogue that the program reads itself (on Windows): the messages of a catalogue
// laid out as msgfmt lays one out, in either byte order, and nothing from a damaged one.
#include "cli/MessageCatalogue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

using tkx::cli::MessageCatalogue;
using namespace std::string_literals;

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The header, the two tables and the strings, each string followed by a NUL.
std::string Laid(const Pairs& pairs, bool bigEndian) {
    // Builds a catalogue: seven header words (magic number, revision, message count, offset of the
    // original table, offset of the translation table, and a hash table size and offset of zero),
    // the two tables, then the strings.
    std::string bytes;
    const auto word = [&](std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            // Big-endian puts the most significant byte first, so shift runs 24, 16, 8, 0;
            // little-endian runs 0, 8, 16, 24.
            const int shift = bigEndian ? 24 - 8 * i : 8 * i;
            bytes += static_cast<char>((value >> shift) & 0xFF);
        }
    };
    const auto count = static_cast<std::uint32_t>(pairs.size());
    const std::uint32_t originals = 28;
    // The original table starts right after the 28-byte header. Each entry is a length word and an
    // offset word, 8 bytes, so the translation table starts 8 × count bytes later.
    const std::uint32_t translations = originals + 8 * count;
    word(0x950412de);
    word(0);
    word(count);
    word(originals);
    word(translations);
    word(0);  // no hash table
    word(0);
    std::string strings;
    // The strings start after both tables: 28 + 16 × count, which is 108 for the five sample
    // pairs.
    std::uint32_t at = translations + 8 * count;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> originalPlaces, translationPlaces;
    for (const auto& [original, translation] : pairs) {
        // The length leaves out the closing NUL, but it counts any NUL inside the string, such as
        // the one between plural forms.
        originalPlaces.emplace_back(static_cast<std::uint32_t>(original.size()), at);
        strings += original + '\0';
        at += static_cast<std::uint32_t>(original.size()) + 1;
    }
    for (const auto& [original, translation] : pairs) {
        translationPlaces.emplace_back(static_cast<std::uint32_t>(translation.size()), at);
        strings += translation + '\0';
        at += static_cast<std::uint32_t>(translation.size()) + 1;
    }
    for (const auto* table : {&originalPlaces, &translationPlaces}) {
        for (const auto& [length, offset] : *table) {
            word(length);
            word(offset);
        }
    }
    return bytes + strings;
}

// The sample holds the header entry with an empty original, a plural, a message with a context
// before \x04, and an empty translation.
const Pairs kSample{
    {"", "Content-Type: text/plain; charset=UTF-8\n"},
    {"waiting for a device disk", "ожидание диска устройства"},
    {"one file\0{1} files"s, "один файл\0{1} файла\0{1} файлов"s},
    {"menu\x04Open", "Открыть"},
    {"untranslated", ""},
};

void ExpectSample(const MessageCatalogue& catalogue) {
    ASSERT_NE(catalogue.Find("waiting for a device disk"), nullptr);
    EXPECT_STREQ(catalogue.Find("waiting for a device disk"), "ожидание диска устройства");
    ASSERT_NE(catalogue.Find("one file"), nullptr);
    // For a plural, Find gives the first form, which ends at the first NUL.
    EXPECT_STREQ(catalogue.Find("one file"), "один файл");
    // Neither a message with a context, nor the header, nor an empty translation is one of ours.
    EXPECT_EQ(catalogue.Find("Open"), nullptr);
    EXPECT_EQ(catalogue.Find(""), nullptr);
    EXPECT_EQ(catalogue.Find("untranslated"), nullptr);
    EXPECT_EQ(catalogue.Find("absent"), nullptr);
}

TEST(MessageCatalogue, ReadsTheMessagesInEitherByteOrder) {
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        ExpectSample(MessageCatalogue::FromBytes(Laid(kSample, bigEndian)));
    }
}

TEST(MessageCatalogue, ADamagedCatalogueGivesNoMessage) {
    const std::string sound = Laid(kSample, false);
    // Cut anywhere: a table or a string is cut with it.
    for (std::size_t length = 0; length < sound.size(); ++length) {
        EXPECT_TRUE(MessageCatalogue::FromBytes(sound.substr(0, length)).empty()) << length;
    }
    const auto changed = [&](std::size_t at, const std::string& bytes) {
        std::string damaged = sound;
        damaged.replace(at, bytes.size(), bytes);
        return damaged;
    };
    // lastString drops the final NUL. Adding "x" restores the length, but the last string is then
    // no longer ended by a NUL.
    const std::string lastString = sound.substr(0, sound.size() - 1);
    for (const auto& [what, bytes] : std::vector<std::pair<const char*, std::string>>{
             {"another magic number", changed(0, "\x95\x04\x12\xde")},
             {"a later major revision", changed(4, "\x00\x00\x02\x00"s)},
             {"more messages than the file holds", changed(8, "\xff\xff\xff\x0f")},
             {"an original table past the end", changed(12, "\x00\x00\x00\x10"s)},
             {"a string past the end", changed(28 + 4, "\x00\xff\x00\x00"s)},
             {"a string without its NUL", lastString + "x"},
         }) {
        // Each damaged copy must give no message at all, not just lose the damaged one.
        EXPECT_TRUE(MessageCatalogue::FromBytes(bytes).empty()) << what;
    }
}

}  // namespace
