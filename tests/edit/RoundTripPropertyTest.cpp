// The reader over many generated texts made of the characters and keys that matter to it: it must
// always finish, a record that passes the silent validation must come back unchanged from the
// text the writer makes of it, and the compact text must read as the full one.
#include <gtest/gtest.h>

#include <random>

#include "config/ConfigReader.h"
#include "config/ConfigWriter.h"
#include "edit/Validation.h"

namespace tkx::config {
namespace {

std::string RandomText(std::mt19937& random) {
    static const std::vector<std::string> pieces{
        "fe",
        "ks1",
        "ks2",
        "!!",
        "ph1",
        "ph2",
        "cb1",
        "cb2",
        "ce",
        "sm",
        "gi",
        "gk1",
        "gk4",
        "ga1",
        "gl2",
        "gp1",
        "gd",
        "gt",
        "gs1",
        "gs2",
        "gs3",
        "PH1",
        "ks",
        "gs0",
        "-",
        "-",
        "-",
        ".",
        ".",
        ",",
        ";",
        "$",
        " ",
        " ",
        "  ",
        "\r\n",
        "\r\n",
        "\n",
        "\r",
        "\t",
        "0",
        "5",
        "12",
        "030",
        "255",
        "300",
        "65535",
        "99999",
        "123456",
        "*100#",
        "abc",
        "AB12",
        "\xc0\xff",
        std::string(1, '\0'),
        "\x01",
        "192,168,001,010",
        "999,000,000,000",
    };
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::uniform_int_distribution<int> length(0, 120);
    std::string text;
    for (int n = length(random); n > 0; --n) text += pieces[pick(random)];
    return text;
}

std::string Normalised(const std::string& text, bool& valid) {
    T_GK_OKM_Command record;
    TLexPipe lexer;
    ReadConfiguration(lexer, text, record);
    valid = edit::ValidateAll(record);
    return WriteText(record);
}

TEST(ReaderProperty, ValidRecordsSurviveWritingAndReading) {
    std::mt19937 random(20261212);
    int valid_count = 0;
    for (int i = 0; i < 3000; ++i) {
        const std::string input = RandomText(random);
        bool valid = false;
        const std::string once = Normalised(input, valid);
        if (!valid) continue;
        ++valid_count;
        bool again = false;
        ASSERT_EQ(Normalised(once, again), once) << "input: " << testing::PrintToString(input);
        EXPECT_TRUE(again);
    }
    EXPECT_GT(valid_count, 1000);
}

// The compact text of encrypted files holds the same data lines as the full text without their
// padding: the reader makes the same record of both.
TEST(ReaderProperty, CompactTextReadsBackToTheSameRecord) {
    std::mt19937 random(2049);
    for (int i = 0; i < 2000; ++i) {
        const std::string input = RandomText(random);
        T_GK_OKM_Command first;
        T_GK_OKM_Command full;
        T_GK_OKM_Command compact;
        TLexPipe lexer;
        ReadConfiguration(lexer, input, first);
        ReadConfiguration(lexer, WriteText(first), full);
        ReadConfiguration(lexer, WriteCompactText(first), compact);
        ASSERT_EQ(compact, full) << "input: " << testing::PrintToString(input);
    }
}

}  // namespace
}  // namespace tkx::config
