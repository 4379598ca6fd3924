/*
 * Tests FormatField, which rewrites a field text in place by a FormatRule and returns whether it
 * changed it. Also tests DecimalReading, which reads a leading signed decimal number. Each rule
 * holds a character set, a separator, a padding character, a group size and a signed length.
 */
#include "edit/FormatField.h"

#include <gtest/gtest.h>

namespace tkx::edit {
namespace {

// A rule with '\0' as separator forms a single group. Going by the cases, a positive length pads
// on the right and a negative one pads on the left to its absolute size, keeping the leading
// characters: kPeriod turns "7" into "007", "1234" into "123", and "-5" into "005", because the
// minus is outside Digits().
const FormatRule kIdentifier{HexDigits(), '-', '0', 4, 12};
const FormatRule kKeyRow{HexDigits(), '-', '0', 2, 16};
const FormatRule kPeriod{Digits(), '\0', '0', 3, -3};
const FormatRule kAddress{Digits(), '.', '0', 3, 12};
const FormatRule kPort{Digits(), '\0', '0', 5, -5};

struct FormatCase {
    const char* name;
    FormatRule rule;
    bool grouped;
    std::string input;
    std::string output;
    bool changed;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class Format : public testing::TestWithParam<FormatCase> {};

TEST_P(Format, FiltersPadsAndGroups) {
    const FormatCase& c = GetParam();
    std::string text = c.input;
    // The return value is checked against the case's flag, then the rewritten text against the
    // expected output.
    EXPECT_EQ(FormatField(text, c.rule, c.grouped), c.changed);
    EXPECT_EQ(text, c.output);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Format,
    testing::Values(
        FormatCase{"IdentifierPartial", kIdentifier, true, "12AB-CD", "12AB-CD00-0000", true},
        FormatCase{"IdentifierFull", kIdentifier, true, "12ab-CD00-0000", "12ab-CD00-0000", false},
        FormatCase{"IdentifierBare", kIdentifier, false, "12-ab-xz", "12ab00000000", false},
        FormatCase{"IdentifierLongBare", kIdentifier, false, "1234567890ABCD", "1234567890ABCD",
                   false},
        FormatCase{"KeyRowEmpty", kKeyRow, true, "", "00-00-00-00-00-00-00-00", true},
        FormatCase{"PeriodShort", kPeriod, true, "7", "007", true},
        FormatCase{"PeriodLong", kPeriod, true, "1234", "123", true},
        FormatCase{"PeriodNegative", kPeriod, true, "-5", "005", true},
        FormatCase{"PeriodSame", kPeriod, true, "030", "030", false},
        FormatCase{"Address", kAddress, true, "19216811", "192.168.110.000", true},
        FormatCase{"AddressOverlong", kAddress, true, "192.168.001.0109", "192.168.001.010", true},
        FormatCase{"Port", kPort, true, "80", "00080", true},
        FormatCase{"PortEmpty", kPort, true, "", "00000", true}),
    [](const auto& info) { return std::string(info.param.name); });

// At most one sign is read, then digits up to the first non-digit; no digits gives 0. Overflow
// clamps to 2147483647 and -2147483647, so the negative limit is not INT_MIN.
TEST(DecimalReading, SignDigitsAndTheRest) {
    EXPECT_EQ(DecimalReading(""), 0);
    EXPECT_EQ(DecimalReading("abc"), 0);
    EXPECT_EQ(DecimalReading("030"), 30);
    EXPECT_EQ(DecimalReading("12ab3"), 12);
    EXPECT_EQ(DecimalReading("-12"), -12);
    EXPECT_EQ(DecimalReading("+7"), 7);
    EXPECT_EQ(DecimalReading(" 7"), 0);  // leading spaces are not skipped
    EXPECT_EQ(DecimalReading("--7"), 0);
    EXPECT_EQ(DecimalReading("99999999999999999999"), 2147483647);
    EXPECT_EQ(DecimalReading("-99999999999999999999"), -2147483647);
}

}  // namespace
}  // namespace tkx::edit
