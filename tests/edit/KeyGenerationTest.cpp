#include "edit/KeyGeneration.h"

#include <gtest/gtest.h>

#include <regex>

namespace tkx::edit {
namespace {

TEST(NextRandom, StepsTheGeneratorFromZero) {
    RandomGenerator random;
    EXPECT_EQ(random.NextRandom(16), 0);
    EXPECT_EQ(random.Seed(), 1u);
    random.NextRandom(16);
    EXPECT_EQ(random.Seed(), 134775814u);
}

TEST(NextRandom, ScalesTheNewSeedIntoTheRange) {
    RandomGenerator random;
    random.Reseed(0xFFFFFFFEu);  // the draw thrown away leaves 0xFFFFFFFE * 134775813 + 1
    const std::uint32_t next = random.Seed() * 134775813u + 1u;
    EXPECT_EQ(random.NextRandom(16), static_cast<int>(next >> 28));
    for (int i = 0; i < 1000; ++i) {
        const int v = random.NextRandom(10);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 10);
    }
}

TEST(GenerateChannelKey, FourRowsOfGroupedUpperCaseDigits) {
    RandomGenerator random;
    random.Reseed(12345);
    const auto rows = GenerateChannelKey(random);
    const std::regex form("([0-9A-F]{2}-){7}[0-9A-F]{2}");
    for (const std::string& row : rows) EXPECT_TRUE(std::regex_match(row, form)) << row;
    EXPECT_NE(rows[0], rows[1]);

    RandomGenerator other;
    other.Reseed(12346);
    EXPECT_NE(GenerateChannelKey(other), rows);
}

TEST(GenerateChannelKey, RowsAreConsecutiveDraws) {
    RandomGenerator random;
    const auto rows = GenerateChannelKey(random);
    RandomGenerator replay;
    std::string first;
    for (int i = 0; i < 16; ++i) first += "0123456789ABCDEF"[replay.NextRandom(16)];
    std::string bare = rows[0];
    std::erase(bare, '-');
    EXPECT_EQ(bare, first);
}

}  // namespace
}  // namespace tkx::edit
