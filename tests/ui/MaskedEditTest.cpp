#include "toolkit/MaskedEdit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QtTest/QTest>

#include "toolkit/FocusHighlight.h"

namespace tkx::toolkit {
namespace {

using edit::FieldKind;

// Types one character as the keyboard would, whatever its script.
void TypeKey(QWidget& widget, QChar key) {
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

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class Typing : public testing::TestWithParam<KeyCase> {};

TEST_P(Typing, ActsThroughTheRules) {
    const KeyCase& c = GetParam();
    MaskedEdit field(edit::SpecOf(c.kind), nullptr);
    field.SetBytes(c.text);
    field.setCursorPosition(c.caret);
    for (const QChar key : c.keys) TypeKey(field, key);
    EXPECT_EQ(field.Bytes(), c.after);
    EXPECT_EQ(field.cursorPosition(), c.caretAfter);
}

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
        KeyCase{"AnyTextInApn", FieldKind::Apn, "", 0, "инет,1 ", "\xE8\xED\xE5\xF2,1 ", 7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MaskedEdit, NormalisesEveryChange) {
    MaskedEdit period(edit::SpecOf(FieldKind::Period), nullptr);
    EXPECT_EQ(period.Bytes(), "000");  // the text at creation
    period.setText("1234");
    EXPECT_EQ(period.Bytes(), "123");

    MaskedEdit address(edit::SpecOf(FieldKind::ServerAddress), nullptr);
    address.selectAll();
    QApplication::clipboard()->setText("19216811");
    address.paste();
    EXPECT_EQ(address.Bytes(), "192.168.110.000");
}

TEST(MaskedEdit, RefusesWhatWindows1251CannotHold) {
    MaskedEdit login(edit::SpecOf(FieldKind::Login), nullptr);
    TypeKey(login, QChar(0x65E5));  // a CJK character
    TypeKey(login, QChar(0x044B));  // "ы"
    EXPECT_EQ(login.text(), QStringLiteral("ы"));
    login.setText(QStringLiteral("a日b"));
    EXPECT_EQ(login.text(), QStringLiteral("ab"));
}

}  // namespace
}  // namespace tkx::toolkit
