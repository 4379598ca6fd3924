/*
 * Tests the conversion between Windows-1251 bytes and UTF-8. Every nonzero byte must come back
 * unchanged after a round trip, and a few known characters must map both ways. Utf8ToCp1251 must
 * give nullopt for a character outside the code page and for malformed UTF-8, and an empty string
 * for an empty input.
 */
#include "config/Cp1251.h"

#include <gtest/gtest.h>

namespace tkx::config {
namespace {

// Byte 0 is left out, so the round trip covers the 255 nonzero byte values.
TEST(Cp1251, EveryByteRoundTripsThroughUtf8) {
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    const std::string utf8 = Cp1251ToUtf8(all);
    EXPECT_EQ(Utf8ToCp1251(utf8), all);
}

TEST(Cp1251, KnownCharacters) {
    EXPECT_EQ(Cp1251ToUtf8("\xc0\xff\xa8\xb8\xb9\x88"), "АяЁё№€");
    EXPECT_EQ(Utf8ToCp1251("Ормаск TKX40"), "\xce\xf0\xec\xe0\xf1\xea TKX40");
}

TEST(Cp1251, RefusesWhatItCannotHold) {
    EXPECT_EQ(Utf8ToCp1251("日本"), std::nullopt);          // no Windows-1251 character
    EXPECT_EQ(Utf8ToCp1251("\xff"), std::nullopt);          // not UTF-8
    EXPECT_EQ(Utf8ToCp1251("\xd0"), std::nullopt);          // cut short
    EXPECT_EQ(Utf8ToCp1251("\xc0\x80"), std::nullopt);      // overlong
    EXPECT_EQ(Utf8ToCp1251("\xed\xa0\x80"), std::nullopt);  // surrogate
    EXPECT_EQ(Utf8ToCp1251(""), "");
}

}  // namespace
}  // namespace tkx::config
