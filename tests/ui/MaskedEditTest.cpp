/*
 * Drives MaskedEdit fields of each FieldKind through the ways text reaches them: typed keys,
 * Ctrl+V, the context menu's Paste, a drop, setText, paste() and accessibility edits. After each
 * input it compares Bytes() with the expected result. Each case builds a field from SpecOf, seeds
 * it with SetBytes, places the caret or selects all, and then applies the input. The typing and
 * pasting rules are kept in two parameter tables, and each entry's name becomes its test's name.
 */
#include "toolkit/MaskedEdit.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QtTest/QTest>
#include <functional>

#include "toolkit/FocusHighlight.h"

namespace tkx::toolkit {
namespace {

using edit::FieldKind;

// Types one character as the keyboard would, whatever its script.
void TypeKey(QWidget& widget, QChar key) {
    // Backspace goes as a real key click. Any other character goes as a press and release with
    // Qt::Key_unknown and the character only in the event text, so the field must judge it by its
    // text, which works for letters that have no Qt key code.
    if (key == '\b') return QTest::keyClick(&widget, Qt::Key_Backspace);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(key));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(key));
    QApplication::sendEvent(&widget, &press);
    QApplication::sendEvent(&widget, &release);
}

struct KeyCase {
    const char* name;
    FieldKind kind;
    std::string text;
    int caret;
    QString keys;  // "\b" stands for Backspace
    std::string after;
    int caretAfter;
};

// gtest prints a parameter through this, so a failing case is reported by its name instead of a
// dump of its fields.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class Typing : public testing::TestWithParam<KeyCase> {};

TEST_P(Typing, ActsThroughTheRules) {
    const KeyCase& c = GetParam();
    MaskedEdit field(edit::SpecOf(c.kind), nullptr);
    field.SetBytes(c.text);
    // The caret is placed after SetBytes, so wherever setting the text leaves it does not matter.
    field.setCursorPosition(c.caret);
    for (const QChar key : c.keys) TypeKey(field, key);
    EXPECT_EQ(field.Bytes(), c.after);
    EXPECT_EQ(field.cursorPosition(), c.caretAfter);
}

// Worked cases: BackspaceLeavesZero, at caret 2 in "123", turns the '2' into '0' and moves to 1
// instead of shortening the text. RunOverIdentifier types 12 characters from 0, and the caret
// steps over both dashes to 14, the full length. BackspaceOverSeparator only moves from 5 to 4,
// past the dash. KeyFieldBackspace at 5 in "AB CD" removes both 'D' and the blank, leaving "ABC"
// at 3. In the APN case the comma and blank are refused, so the caret ends at 6.
INSTANTIATE_TEST_SUITE_P(
    Table, Typing,
    testing::Values(
        KeyCase{"OverwritePeriod", FieldKind::Period, "030", 0, "5", "530", 1},
        KeyCase{"BackspaceLeavesZero", FieldKind::Period, "123", 2, "\b", "103", 1},
        KeyCase{"RunOverIdentifier", FieldKind::Identifier, "0000-0000-0000", 0, "12345abcdef0",
                "1234-5abc-def0", 14},
        KeyCase{"BackspaceOverSeparator", FieldKind::Identifier, "1234-5678-9ABC", 5, "\b",
                "1234-5678-9ABC", 4},
        KeyCase{"LettersRefusedInPort", FieldKind::ServerPort, "00080", 0, "ab", "00080", 0},
        KeyCase{"TypingPastFullAddressIsLost", FieldKind::ServerAddress, "192.168.001.010", 15, "7",
                "192.168.001.010", 15},
        KeyCase{"KeyFieldBackspace", FieldKind::ConfigurationKey, "AB CD", 5, "\b", "ABC", 3},
        KeyCase{"PasswordLimit", FieldKind::SmsPassword, "abcd", 4, "ef", "abcde", 5},
        // Free texts take any character the configuration text carries back.
        KeyCase{"CyrillicInApnButNoCommaOrBlank", FieldKind::Apn, "", 0, "инет,1 .",
                "\xE8\xED\xE5\xF2"
                "1.",
                6},
        KeyCase{"PasswordWithoutBlankSemicolonDollarPoint", FieldKind::Password, "", 0, "p a;s$s.w",
                "passw", 5},
        KeyCase{"LoginKeepsCommaAndMinus", FieldKind::Login, "", 0, "a,b-c", "a,b-c", 5}),
    [](const auto& info) { return std::string(info.param.name); });

struct PasteCase {
    const char* name;
    FieldKind kind;
    std::string text;
    int caret;  // -1: all of the text selected (Ctrl+A)
    QString clipboard;
    std::string after;
};

void PrintTo(const PasteCase& c, std::ostream* os) { *os << c.name; }

class Pasting : public testing::TestWithParam<PasteCase> {};

// As a person pastes: the text on the clipboard, then Ctrl+V in the field.
TEST_P(Pasting, GoesThroughThePasteRule) {
    const PasteCase& c = GetParam();
    MaskedEdit field(edit::SpecOf(c.kind), nullptr);
    field.SetBytes(c.text);
    if (c.caret < 0) {
        QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    } else {
        field.setCursorPosition(c.caret);
    }
    QApplication::clipboard()->setText(c.clipboard);
    // Ctrl+V as a key click sends the paste through the field's key handling rather than calling
    // paste() directly, which NormalisesEveryChange covers.
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field.Bytes(), c.after);
}

// Worked cases: in a full address a paste replaces the whole value wherever the caret is, padding
// each part to three digits and dropping a trailing line break. A port is padded on the left, so
// "80" becomes "00080". In a period "1234" is taken as typed, overwriting from 0 and losing the
// fourth digit. Colons in a key row become dashes. Over a full selection "ab-c" in an identifier
// drops the dash and fills a zeroed mask from its start.
INSTANTIATE_TEST_SUITE_P(
    Table, Pasting,
    testing::Values(PasteCase{"ShortAddress", FieldKind::ServerAddress, "000.000.000.000", 0,
                              "1.2.3.4", "001.002.003.004"},
                    PasteCase{"AddressBehindTheCaret", FieldKind::ServerAddress, "192.168.001.010",
                              4, "10.0.0.1\n", "010.000.000.001"},
                    PasteCase{"GroupedIdentifier", FieldKind::Identifier, "0000-0000-0000", 3,
                              "0123-4567-89AB", "0123-4567-89AB"},
                    PasteCase{"KeyRowWithColons", FieldKind::KeyRow, "00-00-00-00-00-00-00-00", 0,
                              "DE:AD:BE:EF:00:11:22:33", "DE-AD-BE-EF-00-11-22-33"},
                    PasteCase{"Port", FieldKind::ServerPort, "10001", 0, "80", "00080"},
                    PasteCase{"PeriodTooLongTyped", FieldKind::Period, "030", 0, "1234", "123"},
                    PasteCase{"SmsPassword", FieldKind::SmsPassword, "00000", 0, "abc", "abc"},
                    PasteCase{"PhoneWithSeparatorsTyped", FieldKind::Phone, "", 0,
                              "+7 (912) 345-67-89", "+79123456789"},
                    PasteCase{"PasswordWithoutWhatTheTextCannotCarry", FieldKind::Password, "x", 1,
                              "p a;s$s.w", "xpassw"},
                    PasteCase{"ApnWithItsPoints", FieldKind::Apn, "", 0, "internet.mts.ru\r\n",
                              "internet.mts.ru"},
                    PasteCase{"NoWindows1251", FieldKind::Login, "", 0, QStringLiteral("日本ab"),
                              "ab"},
                    // Over a selection nothing of the old text is kept.
                    PasteCase{"PhoneOverAll", FieldKind::Phone, "+79990000000000", -1,
                              "+7 (900) 123-45-67", "+79001234567"},
                    PasteCase{"KeyOverAllWithARefusedCharacter", FieldKind::ConfigurationKey,
                              "Key1", -1, "x$y", "xy"},
                    PasteCase{"IdentifierOverAllTyped", FieldKind::Identifier, "1234-5678-9ABC", -1,
                              "ab-c", "abc0-0000-0000"},
                    PasteCase{"LoginWithoutControlCharacters", FieldKind::Login, "us", 2,
                              "ab\tc\x1b", "usabc"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MaskedEdit, ContextMenuPasteGoesThroughThePasteRule) {
    // The field sits in a shown, exposed window so that its context menu can open as a popup over
    // it.
    QWidget window;
    MaskedEdit field(edit::SpecOf(FieldKind::ServerAddress), &window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::clipboard()->setText("1.2.3.4");
    const QPoint at = field.rect().center();
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, field.mapToGlobal(at));
    QApplication::sendEvent(&field, &menuEvent);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction* paste = nullptr;
    for (QAction* action : menu->actions()) {
        // Matched by prefix on QLineEdit's own translated caption, because the entry's text may
        // carry its shortcut after it.
        if (action->text().startsWith(QLineEdit::tr("&Paste"))) paste = action;
    }
    ASSERT_NE(paste, nullptr);
    const QPoint item = menu->actionGeometry(paste).center();
    QTest::mouseMove(menu, item - QPoint(0, 30));  // the pointer travels to the entry
    QTest::mouseMove(menu, item);
    QTest::mouseClick(menu, Qt::LeftButton, {}, item);
    EXPECT_EQ(field.Bytes(), "001.002.003.004");
}

TEST(MaskedEdit, DroppedTextGoesThroughThePasteRule) {
    MaskedEdit address(edit::SpecOf(FieldKind::ServerAddress), nullptr);
    MaskedEdit login(edit::SpecOf(FieldKind::Login), nullptr);
    // Sends a drag-enter and then a drop of the text at 2 pixels from the left, mid-height,
    // offering copy or move. It returns the action the field chose, or IgnoreAction when the drop
    // was not accepted.
    auto drop = [](MaskedEdit& field, const QString& text) {
        QMimeData data;
        data.setText(text);
        const QPointF at(2, field.height() / 2);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(&field, &enter);
        QDropEvent dropped(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                           Qt::NoModifier);
        QApplication::sendEvent(&field, &dropped);
        return dropped.isAccepted() ? dropped.dropAction() : Qt::IgnoreAction;
    };
    EXPECT_EQ(drop(address, "10.0.0.1"), Qt::CopyAction);  // the source keeps its text
    EXPECT_EQ(address.Bytes(), "010.000.000.001");
    // The blank and the semicolon are refused in a login, as in a paste.
    drop(login, "us er;1");
    EXPECT_EQ(login.Bytes(), "user1");
}

TEST(MaskedEdit, NormalisesEveryChange) {
    MaskedEdit period(edit::SpecOf(FieldKind::Period), nullptr);
    EXPECT_EQ(period.Bytes(), "000");  // the text at creation
    // setText goes through the same rule: in a period "1234" keeps its first three digits.
    period.setText("1234");
    EXPECT_EQ(period.Bytes(), "123");

    MaskedEdit address(edit::SpecOf(FieldKind::ServerAddress), nullptr);
    address.selectAll();
    QApplication::clipboard()->setText("19216811");
    // With all selected, the eight digits fill the groups from the left: "192", then "168", then
    // "11" into the third group's first two places, leaving its "0" and the last group "000".
    address.paste();
    EXPECT_EQ(address.Bytes(), "192.168.110.000");
}

// What a screen reader or a voice control sets goes through the same rules as a paste.
TEST(MaskedEdit, AccessibleEditsFollowThePasteRule) {
    struct Case {
        FieldKind kind;
        std::string text;
        std::function<void(QAccessibleInterface&)> edit;
        std::string after;
    };
    // Builds an edit that replaces the whole accessible Value with the given text.
    const auto setValue = [](const char* value) {
        return [value](QAccessibleInterface& field) { field.setText(QAccessible::Value, value); };
    };
    // Worked cases: the phone keeps "+790012" of "+7900 12x", dropping the blank and 'x'. A
    // configuration key keeps the blank but drops "$%^". Deleting positions 5 to 9 of an
    // identifier zeroes "5678" and keeps the dashes. A key row keeps its old 23 characters when
    // the replacing "zz" gives nothing it takes.
    const std::vector<Case> cases{
        {FieldKind::Phone, "+79990000000000", setValue("+7900 12x"), "+790012"},
        {FieldKind::ConfigurationKey, "old", setValue("abc$%^ 123"), "abc 123"},
        {FieldKind::ServerAddress, "000.000.000.000", setValue("10.0.0.1"), "010.000.000.001"},
        {FieldKind::Password, "pw", setValue("a\tb.c"), "abc"},
        {FieldKind::Login, "ab",
         [](QAccessibleInterface& field) { field.editableTextInterface()->insertText(1, "x\ty"); },
         "axyb"},
        {FieldKind::Identifier, "1234-5678-9ABC",
         [](QAccessibleInterface& field) { field.editableTextInterface()->deleteText(5, 9); },
         "1234-0000-9ABC"},
        {FieldKind::KeyRow, "11-22-33-44-55-66-77-88",
         [](QAccessibleInterface& field) {
             field.editableTextInterface()->replaceText(0, 23, "zz");
         },
         "11-22-33-44-55-66-77-88"},
    };
    for (const Case& c : cases) {
        MaskedEdit field(edit::SpecOf(c.kind), nullptr);
        field.SetBytes(c.text);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&field);
        ASSERT_NE(accessible, nullptr);
        // Checked first because the insert, delete and replace cases dereference the editable-text
        // interface.
        ASSERT_NE(accessible->editableTextInterface(), nullptr);
        c.edit(*accessible);
        EXPECT_EQ(field.Bytes(), c.after) << c.text;
        // The accessible Value must report the field's text after the edit, so what is read out
        // matches what the field shows.
        EXPECT_EQ(accessible->text(QAccessible::Value), field.text());
    }
    // A field a person cannot edit takes nothing either.
    MaskedEdit disabled(edit::SpecOf(FieldKind::Login), nullptr);
    disabled.setEnabled(false);
    QAccessible::queryAccessibleInterface(&disabled)->setText(QAccessible::Value, "user");
    // A login field starts empty, so an empty Bytes() here shows the accessible setText on the
    // disabled field was refused.
    EXPECT_EQ(disabled.Bytes(), "");
}

TEST(MaskedEdit, RefusesWhatWindows1251CannotHold) {
    MaskedEdit login(edit::SpecOf(FieldKind::Login), nullptr);
    // The CJK character is refused and the Cyrillic one is kept, so text() holds only the latter.
    TypeKey(login, QChar(0x65E5));  // a CJK character
    TypeKey(login, QChar(0x044B));  // "ы"
    EXPECT_EQ(login.text(), QStringLiteral("ы"));
    login.setText(QStringLiteral("a日b"));
    EXPECT_EQ(login.text(), QStringLiteral("ab"));
}

}  // namespace
}  // namespace tkx::toolkit
