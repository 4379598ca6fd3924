/*
 * Tests Encipher by deciphering its output. Random texts, keys of 32 to 40 bytes, seeds and
 * fillers must all round trip, and every file must fit the read limit. Further tests check the
 * plain header with its tag and 12-character identifier, that a seed fixes the output, the
 * refusals for bad fillers, texts that are too long and short keys, and that a random filler never
 * pushes a file past the limit.
 */
#include "config/Encipher.h"

#include <gtest/gtest.h>

#include <random>

#include "config/Decipher.h"
#include "config/EncryptedFile.h"
#include "support/EncryptedFiles.h"

namespace tkx::config {
namespace {

using test::kFileKey;

// 15 + 22 = 37 bytes that every file starts with before the cipher text.
constexpr std::size_t kFront = 15 + 22;  // signature line with CR LF, header

TEST(Encipher, RoundTripOverRandomTextsKeysAndFillers) {
    // A fixed seed makes all 400 rounds the same on every run.
    std::mt19937 random(20491);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> textSize(0, 1700);
    std::uniform_int_distribution<int> keySize(32, 40);
    for (int round = 0; round < 400; ++round) {
        std::string text(static_cast<std::size_t>(textSize(random)), '\0');
        for (char& c : text) c = static_cast<char>(byte(random));
        std::string key(static_cast<std::size_t>(keySize(random)), '\0');
        for (char& c : key) c = static_cast<char>(byte(random));
        EncipherOptions options;
        options.seed = static_cast<std::uint32_t>(round);
        if (round % 2 == 1) {
            // On odd rounds the filler is the smallest that keeps whole blocks plus 0 to 3 more
            // blocks of 8; on even rounds Encipher picks it.
            options.filler = SmallestFiller(text.size()) + 8 * (byte(random) % 4);
        }

        const EncipherResult file = Encipher(text, key, "0123456789AB", options);
        ASSERT_EQ(file.code, EncipherCode::Ok) << "round " << round;
        ASSERT_LE(file.file.size(), kEncryptedReadLimit);
        if (options.filler) {
            // With a given filler the size is exact: 37 in front, then the filler, the text and
            // the 3-byte trailer.
            EXPECT_EQ(file.file.size(), kFront + *options.filler + text.size() + 3);
        }
        const DecipherResult back = DecipherBytes(file.file, key);
        ASSERT_EQ(back.code, DecipherCode::Ok) << "round " << round;
        ASSERT_EQ(back.text, text) << "round " << round;
    }
}

TEST(Encipher, PlainHeaderWithTagAndIdentifier) {
    struct Case {
        std::string identifier;
        std::string written;
    };
    // The identifier is written as exactly 12 characters: a short one is padded on the right with
    // '0' and a long one is cut after 12.
    for (const Case& c : std::vector<Case>{
             {"0123456789AB", "0123456789AB"},
             {"12AB", "12AB00000000"},
             {"0123456789ABCDEF", "0123456789AB"},
         }) {
        const EncipherResult file = Encipher("gd-030.090\r\n", kFileKey, c.identifier);
        ASSERT_EQ(file.code, EncipherCode::Ok);
        EXPECT_EQ(file.file.substr(0, kFront), "TKX40kHz-GPRS\r\nTKX40CRY01" + c.written);
        EXPECT_EQ(IdentifierOf(file.file), c.written);
    }
}

// The output depends only on the inputs and the seed, so two calls with seed 7 give identical
// bytes.
TEST(Encipher, SameSeedSameFile) {
    EncipherOptions options;
    options.seed = 7;
    EXPECT_EQ(Encipher("sm-1\r\n", kFileKey, "", options).file,
              Encipher("sm-1\r\n", kFileKey, "", options).file);
}

// A filler of 0, or one that leaves 5 + 3 + f off the 8-byte blocks, is refused. 256 is refused
// although it is on the blocks, while 248 gives 5 + 3 + 248 = 256 and is accepted. A 2000-byte
// text needs 2000 + 3 + 5 = 2008 bytes, which fits, and one more block does not. Every refusal
// returns an empty file.
TEST(Encipher, Refusals) {
    struct Case {
        const char* name;
        std::size_t textSize;
        std::optional<int> filler;
        EncipherCode code;
        std::string key = kFileKey;
    };
    // A text of 5 bytes needs a filler of 8k: 5 + 3 + 8k makes whole blocks.
    for (const Case& c : std::vector<Case>{
             {"filler 0", 5, 0, EncipherCode::BadFiller},
             {"filler 256", 5, 256, EncipherCode::BadFiller},
             {"filler off the blocks", 5, 7, EncipherCode::BadFiller},
             {"filler 248", 5, 248, EncipherCode::Ok},
             // At most 2008 cipher text bytes fit behind the 37 bytes in front.
             {"largest that fits", 2000, 5, EncipherCode::Ok},
             {"one block too many", 2008, 5, EncipherCode::TooLong},
             {"random filler, too long", 2012, std::nullopt, EncipherCode::TooLong},
             {"short key", 5, std::nullopt, EncipherCode::ShortKey, kFileKey.substr(1)},
         }) {
        EncipherOptions options;
        options.filler = c.filler;
        const EncipherResult file = Encipher(std::string(c.textSize, 'a'), c.key, "", options);
        EXPECT_EQ(file.code, c.code) << c.name;
        EXPECT_EQ(file.file.empty(), c.code != EncipherCode::Ok) << c.name;
    }
}

// Fifty seeds give the random filler a range of choices, and none of them may push the file past
// the limit.
TEST(Encipher, RandomFillerStaysWithinTheReadLimit) {
    // 1990 bytes of text leave room for fillers 7 and 15 only.
    for (std::uint32_t seed = 0; seed < 50; ++seed) {
        EncipherOptions options;
        options.seed = seed;
        const EncipherResult file = Encipher(std::string(1990, 'a'), kFileKey, "", options);
        ASSERT_EQ(file.code, EncipherCode::Ok);
        EXPECT_LE(file.file.size(), kEncryptedReadLimit);
    }
}

}  // namespace
}  // namespace tkx::config
