/*
 * Tests the writer that turns a configuration record into text. The text of a reset record must
 * match a stored fixture byte for byte, and the compact text must hold only the bare data lines. A
 * table of cases changes one value of a reset record and checks the one line it lands in. Other
 * tests cover the 45-character padding, the order of the key lines and the zero-padded number
 * widths. Lines splits the output at CR LF, and DataLine picks one line by its prefix and strips
 * the padding and the closing "$".
 */
#include "config/ConfigWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "support/Fixtures.h"

namespace tkx::config {
namespace {

// Cuts the text at every CR LF and keeps each piece without the break, so an empty text gives no
// lines; the writer ends every line with CR LF.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end - start));
        // Jumps past both break characters to the start of the next line.
        start = end + 2;
    }
    return lines;
}

// The line that starts with `prefix`, without its padding and "$".
std::string DataLine(const std::string& text, const std::string& prefix) {
    for (std::string line : Lines(text)) {
        // Skips any line that does not begin with the prefix: rfind from position 0 can only match
        // at 0.
        if (line.rfind(prefix, 0) != 0) continue;
        // Every full-text data line ends in "$" after its padding, so dropping the last character
        // leaves the value and its trailing spaces.
        line.pop_back();  // "$"
        // Trims the padding spaces, e.g. "cb1-.00" followed by 38 spaces becomes "cb1-.00"; a line
        // of only spaces gives npos + 1 = 0 and so an empty string.
        return line.substr(0, line.find_last_not_of(' ') + 1);
    }
    // A sentinel that no expected line equals, so a missing prefix shows up as a readable
    // mismatch.
    return "(missing)";
}

TEST(Writer, ResetRecordGivesTheReferenceTextByteForByte) {
    EXPECT_EQ(WriteText(test::ResetAllBound()), test::ReadFixture("reset-all-bound.ini"));
}

// The compact text keeps the data lines in the same order as the full text, with no padding and no
// "$"; the marker line is the bare "fe".
TEST(Writer, CompactTextHasTheDataLinesOnly) {
    EXPECT_EQ(WriteCompactText(test::ResetAllBound()),
              "fe\r\nks2-\r\nks1-\r\n!!-\r\nph1-\r\nph2-\r\ncb1-.00\r\ncb2-.00\r\nce-1\r\nsm-1\r\n"
              "gi-\r\ngk1-\r\ngk2-\r\ngk3-\r\ngk4-\r\nga1-\r\nga2-\r\ngl1-\r\ngl2-\r\ngp1-\r\n"
              "gp2-\r\ngd-030.090\r\ngt-05.05\r\ngs1-.\r\ngs2-.\r\ngs3-.\r\n");
}

// One row of the table: a test name, a change to make on a reset record, the prefix that selects
// the line, and the expected line once trimmed.
struct LineCase {
    const char* name;
    std::function<void(T_GK_OKM_Command&)> set;
    const char* prefix;
    const char* line;
};

// Lets googletest print a case by its name, since the std::function member has no printable form.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class WriterLines : public testing::TestWithParam<LineCase> {};

TEST_P(WriterLines, ValuesAreWrittenInTheirFixedForms) {
    T_GK_OKM_Command record = test::ResetAllBound();
    GetParam().set(record);
    const std::string text = WriteText(record);
    EXPECT_EQ(DataLine(text, GetParam().prefix), GetParam().line);
    // A changed value must never add or remove lines: the full text keeps its 55 lines.
    EXPECT_EQ(Lines(text).size(), 55u);
}

// Builders that capture their arguments by value and return a setter for the record; Text writes
// the first text slot of entry i of the item.
auto Text(Item item, int i, std::string text) {
    return [=](T_GK_OKM_Command& r) { r.At(item, i).Text[0] = text; };
}
auto Values(Item item, int i, int v1, int v2) {
    return [=](T_GK_OKM_Command& r) { r.At(item, i).Value = {v1, v2}; };
}
// A server entry keeps its address as text and its port in the second value slot.
auto Server(int i, std::string address, int port) {
    return [=](T_GK_OKM_Command& r) {
        r.At(Item::Server, i).Text[0] = address;
        r.At(Item::Server, i).Value[1] = port;
    };
}
// A balance entry keeps its request code as text and its period in the second value slot.
auto Balance(int i, std::string code, int period) {
    return [=](T_GK_OKM_Command& r) {
        r.At(Item::Balance, i).Text[0] = code;
        r.At(Item::Balance, i).Value[1] = period;
    };
}

// The period is written as two digits (5 becomes ".05"), and an empty code gives ".00" whatever
// the period. Points in an APN or address become commas, and an address of zeros, with points or
// with commas, writes an empty "gs1-.". The port is written as five digits and the duty periods as
// three digits each. Encryption is written as 1 even when the record holds 0.
INSTANTIATE_TEST_SUITE_P(
    Table, WriterLines,
    testing::Values(
        LineCase{"BalanceWithPeriod", Balance(1, "*100#", 24), "cb1", "cb1-*100#.24"},
        LineCase{"BalanceShortPeriod", Balance(2, "*102#", 5), "cb2", "cb2-*102#.05"},
        LineCase{"BalanceWithoutCode", Balance(1, "", 12), "cb1", "cb1-.00"},
        LineCase{"ApnPoints", Text(Item::Apn, 1, "internet.example"), "ga1",
                 "ga1-internet,example"},
        LineCase{"ServerPort80", Server(1, "192.168.001.010", 80), "gs1",
                 "gs1-192,168,001,010.00080"},
        LineCase{"ServerUnused", Server(1, "000.000.000.000", 80), "gs1", "gs1-."},
        LineCase{"ServerZeroCommas", Server(2, "0,0,0,0", 10001), "gs2", "gs2-."},
        LineCase{"ServerShort", Server(3, "10.0.0.1", 10001), "gs3", "gs3-10,0,0,1.10001"},
        LineCase{"ServerPortZero", Server(1, "10.0.0.1", 0), "gs1", "gs1-10,0,0,1.00000"},
        LineCase{"Periods", Values(Item::DutyPeriods, 1, 600, 60), "gd", "gd-600.060"},
        LineCase{"PeriodOutOfRange", Values(Item::DutyPeriods, 1, 5, 90), "gd", "gd-005.090"},
        LineCase{"AnswerWait", Values(Item::AnswerWait, 1, 30, 3), "gt", "gt-30.03"},
        LineCase{"EncryptionAlwaysOne", Values(Item::Encryption, 1, 0, 0), "ce", "ce-1"},
        LineCase{"GprsOff", Values(Item::GprsActive, 1, 0, 0), "sm", "sm-0"},
        LineCase{"OldKeyFirst", Text(Item::FileKey, 2, "OLD"), "ks2", "ks2-OLD"},
        LineCase{"Identifier", Text(Item::Identifier, 1, "0123456789AB"), "gi", "gi-0123456789AB"},
        LineCase{"KeyRow", Text(Item::ChannelKey, 4, "00112233"), "gk4", "gk4-00112233"}),
    [](const auto& info) { return std::string(info.param.name); });

// Padding fills a line up to 45 characters before the "$"; a line already 45 long gets no spaces,
// and a 60-character line is kept whole rather than cut.
TEST(Writer, LinesArePaddedTo45AndLongerOnesWrittenWhole) {
    T_GK_OKM_Command record = test::ResetAllBound();
    const std::string exact = std::string(41, 'a');   // "ph1-" + 41 = 45 characters
    const std::string longer = std::string(56, 'b');  // 60 characters with "ph2-"
    record.At(Item::Phone, 1).Text[0] = exact;
    record.At(Item::Phone, 2).Text[0] = longer;
    const std::string text = WriteText(record);
    EXPECT_NE(text.find("ph1-" + exact + "$\r\n"), std::string::npos);
    EXPECT_NE(text.find("ph2-" + longer + "$\r\n"), std::string::npos);
    EXPECT_EQ(Lines(text).size(), 55u);
}

// The first three lines come before the "fe" marker. The two key lines follow it directly, ks2
// before ks1, and then a ";" line padded with 44 spaces stands where the next group begins.
TEST(Writer, KeysFollowTheMarkerWithoutAGroupHead) {
    const std::vector<std::string> lines = Lines(WriteText(test::ResetAllBound()));
    EXPECT_EQ(lines[3].substr(0, 2), "fe");
    EXPECT_EQ(lines[4].substr(0, 4), "ks2-");
    EXPECT_EQ(lines[5].substr(0, 4), "ks1-");
    EXPECT_EQ(lines[6], ";" + std::string(44, ' ') + "$");
}

// Each helper pads with leading zeros to its width: W2 to two digits, W3 to three, W5 to five.
TEST(Writer, NumberWidths) {
    EXPECT_EQ(W2(5), "05");
    EXPECT_EQ(W2(48), "48");
    EXPECT_EQ(W3(7), "007");
    EXPECT_EQ(W3(99), "099");
    EXPECT_EQ(W3(900), "900");
    EXPECT_EQ(W5(0), "00000");
    EXPECT_EQ(W5(80), "00080");
    EXPECT_EQ(W5(10001), "10001");
    EXPECT_EQ(W5(70000), "70000");
}

}  // namespace
}  // namespace tkx::config
