/*
 * Checks how PasteIntoField turns clipboard text into a field's new text and caret, with one table
 * row per case, and also checks two readers: AddressWithPortOf, for a server written with its
 * port, and WholeValueOf, which says whether a text is a complete value under a field's rules.
 * Each row builds the rules from SpecOf(kind).Rules() and pastes into an EditState of text, caret
 * and selection length. It then compares only the resulting text and caret. The rows show two
 * paths: a text read as a whole value replaces the field, and otherwise the accepted characters
 * are typed in from the caret.
 */
#include "edit/PasteIntoField.h"

#include <gtest/gtest.h>

namespace tkx::edit {
namespace {

// One table row: the field kind, its text before the paste, the caret and the selection length in
// characters, the pasted text, and the text and caret expected after. In
// KeyRowSelectionAcrossSeparators the selection runs from 3 for 8 characters over "22-33-44". Its
// digits become zeros while the separators stay, and "ab" is then typed from 3, giving
// "11-ab-00-00-55-66-77-88" with the caret at 5.
struct PasteCase {
    const char* name;
    FieldKind kind;
    std::string text;
    int caret;
    int selection;
    std::string pasted;
    std::string after;
    int caretAfter;
};

// Lets GoogleTest print a failing parameter by its name rather than as the raw bytes of the
// struct.
void PrintTo(const PasteCase& c, std::ostream* os) { *os << c.name; }

class Paste : public testing::TestWithParam<PasteCase> {};

// Only text and caret are compared. When the paste is typed rather than read whole, the caret
// stops after the last accepted character. In GroupOfFourTyped the dots of "1.2.3.4567" are
// skipped, and its seven digits fill "123.456.7", which leaves the caret at 9.
TEST_P(Paste, ReadsTheTextForTheField) {
    const PasteCase& c = GetParam();
    const EditState after =
        PasteIntoField(SpecOf(c.kind).Rules(), {c.text, c.caret, c.selection}, c.pasted);
    EXPECT_EQ(after.text, c.after);
    EXPECT_EQ(after.caret, c.caretAfter);
}

// Starting texts at their fields' full widths of 15, 14 and 23 characters, which is also where the
// caret ends when a whole value replaces them.
const std::string kAddress = "192.168.001.010";
const std::string kIdentifier = "1111-2222-3333";
const std::string kKeyRow = "11-22-33-44-55-66-77-88";

INSTANTIATE_TEST_SUITE_P(
    Table, Paste,
    testing::Values(
        // A dotted address with one to three digits a group, wherever the caret is.
        PasteCase{"ShortAddress", FieldKind::ServerAddress, kAddress, 0, 0, "1.2.3.4",
                  "001.002.003.004", 15},
        PasteCase{"AddressOverSelection", FieldKind::ServerAddress, kAddress, 0, 15, "10.0.0.1",
                  "010.000.000.001", 15},
        PasteCase{"AddressInTheMiddle", FieldKind::ServerAddress, kAddress, 9, 0, "10.0.0.1",
                  "010.000.000.001", 15},
        PasteCase{"AddressWithLineEnd", FieldKind::ServerAddress, kAddress, 0, 0,
                  " 172.16.254.3\r\n", "172.016.254.003", 15},
        // No whole address: typed in from the caret, what the field refuses left out.
        PasteCase{"ThreeGroupsTyped", FieldKind::ServerAddress, "000.000.000.000", 0, 0, "1.2.3",
                  "123.000.000.000", 3},
        PasteCase{"GroupOfFourTyped", FieldKind::ServerAddress, "000.000.000.000", 0, 0,
                  "1.2.3.4567", "123.456.700.000", 9},
        PasteCase{"DigitsOnlyTyped", FieldKind::ServerAddress, "000.000.000.000", 0, 15, "19216811",
                  "192.168.110.000", 10},
        PasteCase{"OneGroupTyped", FieldKind::ServerAddress, kAddress, 8, 0, "77",
                  "192.168.771.010", 10},
        // An identifier or key row: all its hexadecimal digits, with or without separators.
        PasteCase{"IdentifierBare", FieldKind::Identifier, kIdentifier, 5, 0, "0123456789ab",
                  "0123-4567-89ab", 14},
        PasteCase{"IdentifierGrouped", FieldKind::Identifier, kIdentifier, 0, 0, "ABCD-EF01-2345\n",
                  "ABCD-EF01-2345", 14},
        PasteCase{"KeyRowWithColons", FieldKind::KeyRow, kKeyRow, 0, 0, "0a:1b:2c:3d:4e:5f:60:71",
                  "0a-1b-2c-3d-4e-5f-60-71", 23},
        PasteCase{"KeyRowWithBlanks", FieldKind::KeyRow, kKeyRow, 3, 0, "0A1B 2C3D 4E5F 6071",
                  "0A-1B-2C-3D-4E-5F-60-71", 23},
        PasteCase{"KeyRowTooShortTyped", FieldKind::KeyRow, kKeyRow, 0, 0, "AB-CD",
                  "AB-CD-33-44-55-66-77-88", 5},
        PasteCase{"KeyRowDoubleSeparatorTyped", FieldKind::KeyRow, kKeyRow, 0, 0,
                  "0A--1B-2C-3D-4E-5F-60-71", "0A-1B-2C-3D-4E-5F-60-71", 23},
        PasteCase{"IdentifierTooLongTyped", FieldKind::Identifier, kIdentifier, 0, 0,
                  "0123456789ABC", "0123-4567-89AB", 14},
        // Numbers: up to the field's digits, padded.
        PasteCase{"Port", FieldKind::ServerPort, "10001", 2, 0, "80", "00080", 5},
        PasteCase{"PeriodOfFourDigitsTyped", FieldKind::Period, "030", 0, 0, "1234", "123", 3},
        PasteCase{"PeriodWithLetter", FieldKind::Period, "030", 0, 0, "6x", "006", 3},
        PasteCase{"BalancePeriod", FieldKind::BalancePeriod, "00", 1, 0, "7", "07", 2},
        // Texts of the field's characters that fit it are its value.
        PasteCase{"SmsPassword", FieldKind::SmsPassword, "00000", 0, 0, "abc", "abc", 3},
        PasteCase{"SmsPasswordTooLongTyped", FieldKind::SmsPassword, "00000", 0, 0, "abcdefg",
                  "abcde", 5},
        PasteCase{"Phone", FieldKind::Phone, "+79990001122", 0, 12, "+7123", "+7123", 5},
        PasteCase{"PhoneWithBlanksTyped", FieldKind::Phone, "", 0, 0, "+7 912 345-67-89",
                  "+79123456789", 12},
        PasteCase{"BalanceCode", FieldKind::BalanceCode, "*100#", 0, 0, "*102#", "*102#", 5},
        PasteCase{"KeyKeepsItsBlanks", FieldKind::ConfigurationKey, "OLD", 1, 0, " my key\n",
                  " my key", 7},
        PasteCase{"KeyWithSymbolsTyped", FieldKind::ConfigurationKey, "", 0, 0, "a-b.c", "abc", 3},
        // Free texts: put in over the selection, the characters the configuration text cannot
        // carry left out.
        PasteCase{"Apn", FieldKind::Apn, "old", 0, 3, "internet.mts.ru", "internet.mts.ru", 15},
        PasteCase{"ApnWithoutComma", FieldKind::Apn, "ab", 1, 0, "x,y z\r\n", "axyzb", 4},
        PasteCase{"LoginWithoutPoint", FieldKind::Login, "", 0, 0, "user.name;$", "username", 8},
        PasteCase{"Password", FieldKind::Password, "pw", 2, 0, "p a;s$s.w", "pwpassw", 7},
        PasteCase{"PasswordKeepsComma", FieldKind::Password, "", 0, 0, "a,b-c", "a,b-c", 5},
        PasteCase{"LoginWithoutControlCharacters", FieldKind::Login, "us", 2, 0, "ab\tc\x1b\x7f",
                  "usabc", 5},
        // What is left of a text once the refused characters are out, read as a whole value,
        // replaces the selection whole, the old tail included.
        PasteCase{"PhoneWrittenWithPunctuation", FieldKind::Phone, "+79990000000000", 0, 15,
                  "+7 (900) 123-45-67", "+79001234567", 12},
        PasteCase{"KeyOverSelectionWithRefused", FieldKind::ConfigurationKey, "Key1", 0, 4, "x$y",
                  "xy", 2},
        // No whole value: the selection goes first, then the text is typed from its start.
        PasteCase{"PhoneTooLongOverSelection", FieldKind::Phone, "+7999", 1, 4,
                  "8-800-555-35-35-1234-56789", "+8800555353512345", 17},
        PasteCase{"IdentifierPartOverSelection", FieldKind::Identifier, "1234-5678-9ABC", 5, 4,
                  "x1y2", "1234-1200-9ABC", 7},
        PasteCase{"KeyRowSelectionAcrossSeparators", FieldKind::KeyRow, kKeyRow, 3, 8, "ab",
                  "11-ab-00-00-55-66-77-88", 5},
        // Nothing the field takes: the field, selection included, stays as it was.
        PasteCase{"NothingTakenLeavesTheSelection", FieldKind::Phone, "+7999", 0, 5, "abc", "+7999",
                  0},
        PasteCase{"OnlyControlCharactersIntoApn", FieldKind::Apn, "mts", 0, 3, "\t\r\n", "mts", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The backspace is dropped like any other character the Period field refuses, not applied as a
// key. That leaves "98", which is read as a whole value and padded to three digits.
TEST(Paste, BackspaceInAPastedTextIsNoKey) {
    const EditState after =
        PasteIntoField(SpecOf(FieldKind::Period).Rules(), {"123", 0, 0}, "9\b8");
    EXPECT_EQ(after.text, "098");
}

// Blanks and the line end around the text are ignored, each address group is padded to three
// digits and the port to five. The texts in the loop give nothing: a missing or empty port, a
// missing address, three groups, a six-digit port, or a port with a letter.
TEST(AddressWithPortOf, ReadsAServerWrittenWithItsPort) {
    const std::optional<AddressAndPort> server = AddressWithPortOf(" 10.20.30.40:5000\n");
    ASSERT_TRUE(server);
    EXPECT_EQ(server->address, "010.020.030.040");
    EXPECT_EQ(server->port, "05000");
    for (const char* none :
         {"10.20.30.40", "10.20.30.40:", ":80", "1.2.3:80", "1.2.3.4:123456", "1.2.3.4:8a"}) {
        EXPECT_FALSE(AddressWithPortOf(none)) << none;
    }
}

// Nothing comes back for a text of blanks only or for a free-text field such as Login. The same
// holds for an address with an empty group or a trailing dot, and for an identifier that opens
// with a separator.
TEST(WholeValueOf, NothingForBlanksOrFreeText) {
    EXPECT_FALSE(WholeValueOf(SpecOf(FieldKind::ServerPort).Rules(), " \r\n"));
    EXPECT_FALSE(WholeValueOf(SpecOf(FieldKind::Login).Rules(), "user"));
    EXPECT_FALSE(WholeValueOf(SpecOf(FieldKind::ServerAddress).Rules(), "1..2.3"));
    EXPECT_FALSE(WholeValueOf(SpecOf(FieldKind::ServerAddress).Rules(), "1.2.3.4."));
    EXPECT_FALSE(WholeValueOf(SpecOf(FieldKind::Identifier).Rules(), "-0123456789AB"));
}

}  // namespace
}  // namespace tkx::edit
