// The settings dialog as a person meets it: the keyboard (Tab into a group of choices lands on
// the checked one, Enter presses the focused button), its group captions on their frames, every
// caption whole, the focused button flat yellow and the names a screen reader gives its edits.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "export/SettingsDialog.h"
#include "support/ModalAnswers.h"
#include "support/SeenLook.h"
#include "toolkit/FocusHighlight.h"

namespace tkx::exporting {
namespace {

// The dialog is shown and activated before each test, because focus, Tab and painting checks need
// an active window.
class SettingsDialogLook : public testing::Test {
protected:
    SettingsDialogLook() : dialog_(nullptr, edit::TParamWork{}) {
        dialog_.show();
        dialog_.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog_));
    }
    template <typename Widget = QWidget>
    Widget* Find(const char* name) {
        return dialog_.findChild<Widget*>(QString::fromLatin1(name));
    }
    // The object name of whichever widget has the application's keyboard focus.
    std::string Focused() { return QApplication::focusWidget()->objectName().toStdString(); }

    Config_Form dialog_;
};

TEST_F(SettingsDialogLook, TabIntoAnElementGroupLandsOnTheCheckedChoice) {
    // The elements at first: prefix, identifier, postfix.
    Find("delimiter2Edit")->setFocus();
    std::vector<std::string> visited;
    // Four Tabs give one stop for each group, always on its checked choice, and then the example
    // edit.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(Focused());
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"element1PrefixRadio", "element2IdentifierRadio",
                                                 "element3PostfixRadio", "exampleEdit"}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(Focused(), "element3PostfixRadio");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(Focused(), "element2IdentifierRadio");

    // A stray Space there changes nothing; another choice, by the mouse, is where Tab lands next.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(dialog_.Settings().elements[1], edit::MaskElement::Identifier);
    auto* empty = Find<QRadioButton>("element1EmptyRadio");
    // Clicks 8 pixels in from the left at half height, which puts the click on the radio's
    // indicator.
    QTest::mouseClick(empty, Qt::LeftButton, {}, QPoint(8, empty->height() / 2));
    ASSERT_TRUE(empty->isChecked());
    Find("delimiter2Edit")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Tab into the first group now lands on the choice that the mouse made checked.
    EXPECT_EQ(Focused(), "element1EmptyRadio");
    // The arrow keys still move through the group's choices.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(Focused(), "element1PrefixRadio");
    EXPECT_TRUE(Find<QRadioButton>("element1PrefixRadio")->isChecked());
}

TEST_F(SettingsDialogLook, EnterPressesTheFocusedButton) {
    // Each button with the result that exec must return when Return is pressed on it.
    for (const auto& [button, result] : std::vector<std::pair<const char*, int>>{
             {"saveButton", QDialog::Accepted}, {"refuseButton", QDialog::Rejected}}) {
        Config_Form dialog(nullptr, edit::TParamWork{});
        const char* name = button;  // clang 14 cannot capture a structured binding
        // The answer runs while exec is modal: it focuses the button and presses Return on it.
        test::ModalAnswers answers({[name](QDialog& d) {
            auto* button = d.findChild<QPushButton*>(QString::fromLatin1(name));
            button->setFocus();
            QTest::keyClick(button, Qt::Key_Return);
        }});
        EXPECT_EQ(dialog.exec(), result) << name;
    }
}

TEST_F(SettingsDialogLook, CaptionsWholeGroupCaptionsOnTheirFrames) {
    // Each group box's caption has to sit on its frame.
    for (QGroupBox* box : dialog_.findChildren<QGroupBox*>()) test::ExpectCaptionOnFrame(*box);
    for (const QLabel* label : dialog_.findChildren<QLabel*>()) {
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
            << label->text().toStdString();
    }
    for (const QPushButton* button : dialog_.findChildren<QPushButton*>()) {
        // Button captions must fit with 4 pixels to spare.
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), button->width() - 4);
    }
    for (const QCheckBox* box : dialog_.findChildren<QCheckBox*>()) {
        // For check boxes, the text area is the contents rectangle that the style reports, which
        // leaves out the check mark.
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        const QRect text = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
        EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()), text.width());
    }
}

TEST_F(SettingsDialogLook, FocusedButtonIsFlatYellow) {
    auto* save = Find<QPushButton>("saveButton");
    save->setFocus();
    // Focus on the save button alone must make it flat and painted in the focus colour.
    test::ExpectFlat(*save, toolkit::kFocusColour);
}

TEST_F(SettingsDialogLook, EditsAreCalledByTheirLabels) {
    const std::vector<std::pair<const char*, const char*>> names{
        {"folderEdit", "Каталог сохранения файлов"},
        {"prefixEdit", "Префикс"},
        {"delimiter1Edit", "Разделитель 1"},
        {"postfixEdit", "Постфикс"},
        {"delimiter2Edit", "Разделитель 2"},
        {"exampleEdit", "Пример формирования имени файла по маске"},
    };
    // The screen-reader name of each edit is the text of its label.
    for (const auto& [edit, name] : names) {
        EXPECT_EQ(test::NameOf(Find(edit)), QString::fromUtf8(name)) << edit;
    }
    for (QPushButton* button : dialog_.findChildren<QPushButton*>()) {
        // Buttons take their name from their own caption.
        EXPECT_EQ(test::NameOf(button), button->text());
    }
}

}  // namespace
}  // namespace tkx::exporting
