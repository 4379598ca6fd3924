/*
 * Tests the keystroke filter of masked edit fields. TypeCharacter applies one typed character, or
 * kBackspace, to an EditState of text, caret and selection length. It follows the InputRule that
 * SpecOf gives for a field kind, and a table of cases checks the text and caret it leaves.
 * FilterFieldKey is checked on its own for the KeyAction it returns: the character to pass on, if
 * any, and the state the control should take first.
 */
#include "edit/FilterFieldKey.h"

#include <gtest/gtest.h>

namespace tkx::edit {
namespace {

// Dereferences the spec's input rule, so every kind used in these tests must have one.
const InputRule& RuleOf(FieldKind kind) { return *SpecOf(kind).input; }

// One table row: the field kind, the text with its caret and selection length, the key pressed,
// and the text and caret expected after it.
struct TypingCase {
    const char* name;
    FieldKind kind;
    std::string text;
    int caret;
    int selection;
    char typed;
    std::string after;
    int caretAfter;
};

// Gives gtest the case name for failure messages instead of a byte dump of the struct.
void PrintTo(const TypingCase& c, std::ostream* os) { *os << c.name; }

class Typing : public testing::TestWithParam<TypingCase> {};

TEST_P(Typing, FollowsTheFieldsInputRule) {
    const TypingCase& c = GetParam();
    const EditState after = TypeCharacter({c.text, c.caret, c.selection}, c.typed, RuleOf(c.kind));
    EXPECT_EQ(after.text, c.after);
    EXPECT_EQ(after.caret, c.caretAfter);
}

constexpr char BS = kBackspace;

// Case names become test names, so they must be unique identifiers. In SkipsSeparatorWhenTyping,
// caret 4 sits on the '-', so 'A' lands at index 5 and the caret ends at 6. In
// BackspaceLandsBeforeSeparator, caret 6 blanks index 5 ('5' becomes '0') and the caret stops at
// 4, before the separator.
INSTANTIATE_TEST_SUITE_P(
    Table, Typing,
    testing::Values(
        // Overwrite: the character under the caret is replaced, the length stays.
        TypingCase{"OverwritesAtStart", FieldKind::Period, "030", 0, 0, '5', "530", 1},
        TypingCase{"AppendsAtEndOfShortText", FieldKind::SmsPassword, "123", 3, 0, 'a', "123a", 4},
        TypingCase{"SelectionStartDecides", FieldKind::Period, "123", 1, 2, '9', "193", 2},
        // Separators are skipped forwards and backwards.
        TypingCase{"SkipsSeparatorWhenTyping", FieldKind::Identifier, "0000-0000-0000", 4, 0, 'A',
                   "0000-A000-0000", 6},
        TypingCase{"BackspaceOverSeparatorErasesNothing", FieldKind::Identifier, "1234-5678-9ABC",
                   5, 0, BS, "1234-5678-9ABC", 4},
        TypingCase{"BackspaceWritesBlank", FieldKind::Period, "123", 2, 0, BS, "103", 1},
        TypingCase{"BackspaceLandsBeforeSeparator", FieldKind::Identifier, "1234-5678-9ABC", 6, 0,
                   BS, "1234-0678-9ABC", 4},
        TypingCase{"BackspaceAtStart", FieldKind::Period, "123", 0, 0, BS, "123", 0},
        TypingCase{"BackspaceInKeyRow", FieldKind::KeyRow, "AB-CD-00-00-00-00-00-00", 4, 0, BS,
                   "AB-0D-00-00-00-00-00-00", 2},
        // Fields without a blank lose the character and every blank with it.
        TypingCase{"BackspaceRemovesSpaces", FieldKind::ConfigurationKey, "AB CD", 5, 0, BS, "ABC",
                   3},
        TypingCase{"BackspaceInPhone", FieldKind::Phone, "+7912", 3, 0, BS, "+712", 2},
        // The position limit and the allowed characters.
        TypingCase{"SixthPasswordCharacterRefused", FieldKind::SmsPassword, "abcde", 5, 0, 'f',
                   "abcde", 5},
        TypingCase{"LetterRefusedInPeriod", FieldKind::Period, "030", 1, 0, 'a', "030", 1},
        TypingCase{"LetterRefusedInPort", FieldKind::ServerPort, "00080", 0, 0, 'x', "00080", 0},
        TypingCase{"NonHexRefusedInIdentifier", FieldKind::Identifier, "0000-0000-0000", 0, 0, 'G',
                   "0000-0000-0000", 0},
        TypingCase{"SpaceRefusedInPassword", FieldKind::SmsPassword, "00000", 0, 0, ' ', "00000",
                   0},
        TypingCase{"SpaceTakenInKey", FieldKind::ConfigurationKey, "AB", 2, 0, ' ', "AB ", 3},
        TypingCase{"HashTakenInBalanceCode", FieldKind::BalanceCode, "*100", 4, 0, '#', "*100#", 5},
        TypingCase{"BackspaceAtLimitAllowed", FieldKind::Period, "123", 3, 0, BS, "120", 2},
        // At the end of a full address (limit 16) the digit is appended; normalising cuts it.
        TypingCase{"DigitAfterFullAddress", FieldKind::ServerAddress, "192.168.001.010", 15, 0, '7',
                   "192.168.001.0107", 16}),
    [](const auto& info) { return std::string(info.param.name); });

// Before the control types, the filter selects the one character under the caret (selection length
// 1), so the key replaces it. The lower-case 'b' is passed on unchanged.
TEST(FilterFieldKey, OverwriteSelectsOneCharacterForTheField) {
    const KeyAction action =
        FilterFieldKey({"0000-0000-0000", 3, 0}, 'b', RuleOf(FieldKind::Identifier));
    ASSERT_TRUE(action.process.has_value());
    EXPECT_EQ(*action.process, 'b');
    EXPECT_EQ(action.state.caret, 3);
    EXPECT_EQ(action.state.selectionLength, 1);
}

// Backspace is carried out by the filter itself, so no character is left for the control to
// process.
TEST(FilterFieldKey, BackspaceIsAlwaysConsumed) {
    const KeyAction action = FilterFieldKey({"030", 2, 0}, BS, RuleOf(FieldKind::Period));
    EXPECT_FALSE(action.process.has_value());
}

}  // namespace
}  // namespace tkx::edit
