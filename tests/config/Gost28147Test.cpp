#include "config/Gost28147.h"

#include <gtest/gtest.h>

#include <random>

namespace tkx::config {
namespace {

std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out += static_cast<char>(v);
    return out;
}

// GOST R 34.12-2015 gives its "Magma" example with the key and the block as big-endian numbers:
// key word K1 first, block a1 || a0 with a0 entering the first round. Here a key word is the
// little-endian word of its four bytes and a block is N1 || N2 as little-endian words, N1 entering
// the first round. So each key word's four bytes and the block's eight bytes are reversed.
TEST(Gost28147, MagmaExampleOfTheStandard) {
    const std::string key = Bytes({0xcc, 0xdd, 0xee, 0xff, 0x88, 0x99, 0xaa, 0xbb, 0x44, 0x55, 0x66,
                                   0x77, 0x00, 0x11, 0x22, 0x33, 0xf3, 0xf2, 0xf1, 0xf0, 0xf7, 0xf6,
                                   0xf5, 0xf4, 0xfb, 0xfa, 0xf9, 0xf8, 0xff, 0xfe, 0xfd, 0xfc});
    const std::string plain = Bytes({0x10, 0x32, 0x54, 0x76, 0x98, 0xba, 0xdc, 0xfe});
    const std::string cipher = Bytes({0x3d, 0xca, 0xd8, 0xc2, 0xe5, 0x01, 0xe9, 0x4e});

    std::string block = plain;
    EncipherEcb(MakeGostKey(key), block);
    EXPECT_EQ(block, cipher);
    DecipherEcb(MakeGostKey(key), block);
    EXPECT_EQ(block, plain);
}

TEST(Gost28147, KeyWordsAreLittleEndianAndOnlyThe32FirstCharactersCount) {
    const std::string text = "ABCDefghIJKLmnopQRSTuvwx01234567";
    const GostKey key = MakeGostKey(text);
    EXPECT_EQ(key[0], 0x44434241u);  // "ABCD"
    EXPECT_EQ(key[7], 0x37363534u);  // "4567"
    EXPECT_EQ(MakeGostKey(text + "Z"), key);
}

TEST(Gost28147, DecipheringUndoesEncipheringBlockByBlock) {
    std::mt19937 random(28147);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 200; ++round) {
        std::string keyText(32, '\0');
        for (char& c : keyText) c = static_cast<char>(byte(random));
        std::string data(8 * 5 + 3, '\0');  // five blocks and a partial one that stays as it is
        for (char& c : data) c = static_cast<char>(byte(random));
        const GostKey key = MakeGostKey(keyText);
        std::string work = data;
        EncipherEcb(key, work);
        EXPECT_NE(work.substr(0, 8), data.substr(0, 8));
        EXPECT_EQ(work.substr(40), data.substr(40));
        DecipherEcb(key, work);
        ASSERT_EQ(work, data);
    }
}

}  // namespace
}  // namespace tkx::config
