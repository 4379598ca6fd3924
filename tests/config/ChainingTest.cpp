/*
 * Checks Chain and Unchain on byte strings. In the fixed cases each byte is XORed with the chained
 * byte before it (0 before the first) and rotated left one bit; for example 0x81 gives 0x03.
 * Random strings then check that Unchain restores the input exactly.
 */
#include "config/Chaining.h"

#include <gtest/gtest.h>

#include <random>

namespace tkx::config {
namespace {

TEST(Chaining, EachByteIsRotatedAfterTakingInItsChainedPredecessor) {
    struct Case {
        std::string plain;
        std::string chained;
    };
    for (const Case& c : std::vector<Case>{
             {"", ""},
             {"\x80", "\x01"},          // byte 0: predecessor 0
             {"\x01\x01", "\x02\x06"},  // (0x01 ^ 0x02) rotated left = 0x06
             {std::string("\x81\x00\xFF", 3),
              "\x03\x06\xF3"},  // 0x00 ^ 0x03 -> 0x06; 0xFF ^ 0x06 -> 0xF3
         }) {
        std::string data = c.plain;
        Chain(data);
        EXPECT_EQ(data, c.chained) << testing::PrintToString(c.plain);
        Unchain(data);
        EXPECT_EQ(data, c.plain);
    }
}

TEST(Chaining, UnchainingUndoesChaining) {
    std::mt19937 random(1989);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 200; ++round) {
        // Lengths are multiples of 3 from 0 to 765, so the empty string is among the rounds.
        std::string data(static_cast<std::size_t>(byte(random)) * 3, '\0');
        for (char& c : data) c = static_cast<char>(byte(random));
        std::string work = data;
        Chain(work);
        Unchain(work);
        ASSERT_EQ(work, data);
    }
}

}  // namespace
}  // namespace tkx::config
