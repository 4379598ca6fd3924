/*
 * Tests ChannelKeyRows, which turns the kChannelKeyBytes channel key bytes into four rows of eight
 * upper-case hex pairs joined by '-'.
 */
#include "edit/KeyGeneration.h"

#include <gtest/gtest.h>

#include <numeric>

namespace tkx::edit {
namespace {

TEST(ChannelKeyRows, EveryByteGivesTwoUpperCaseDigitsInRowOrder) {
    std::array<unsigned char, kChannelKeyBytes> bytes{};
    // Bytes count up from 0xE0, so both the row order and the upper-case letters A-F show in the
    // output.
    std::iota(bytes.begin(), bytes.end(), static_cast<unsigned char>(0xE0));
    const auto rows = ChannelKeyRows(bytes);
    EXPECT_EQ(rows[0], "E0-E1-E2-E3-E4-E5-E6-E7");
    EXPECT_EQ(rows[1], "E8-E9-EA-EB-EC-ED-EE-EF");
    EXPECT_EQ(rows[2], "F0-F1-F2-F3-F4-F5-F6-F7");
    EXPECT_EQ(rows[3], "F8-F9-FA-FB-FC-FD-FE-FF");

    // A byte below 0x10 keeps its leading zero: 0x0A gives "0A".
    bytes.fill(0x0A);
    EXPECT_EQ(ChannelKeyRows(bytes)[3], "0A-0A-0A-0A-0A-0A-0A-0A");
}

}  // namespace
}  // namespace tkx::edit
