/*
 * Checks the modal message windows by letting ModalAnswers answer each one as it opens, with a
 * button press, a close or Escape. ModalAnswers also records the title, visible buttons, focused
 * button and label texts it saw. The tests compare these records and the result each Show function
 * returns.
 */
#include "ui/MessageWindows.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "support/ModalAnswers.h"

namespace tkx::ui {
namespace {

using test::ModalAnswers;

// The loop runs with hideDefault both false and true. "\r\n" in the error and recommendation
// reaches the labels as "\n", and each text is shown under its own caption label.
TEST(ErrorWindow, DefaultButtonOnlyWhenAllowed) {
    for (const bool hideDefault : {false, true}) {
        ModalAnswers answers({ModalAnswers::Press("continueButton")});
        EXPECT_EQ(ShowErrorWindow(nullptr, "Ошибка\r\nвторая", "a\r\nb\r\nc", hideDefault),
                  kContinue);
        // Checked before front() so that a window that never opened fails here instead of reading
        // an empty list.
        ASSERT_EQ(answers.seen().size(), 1u);
        const auto& seen = answers.seen().front();
        EXPECT_EQ(seen.title, "FormErrorMessage2");
        const std::vector<std::string> withDefault{"continueButton", "defaultButton"};
        const std::vector<std::string> withoutDefault{"continueButton"};
        EXPECT_EQ(seen.visibleButtons, hideDefault ? withoutDefault : withDefault);
        EXPECT_EQ(seen.texts, (std::vector<std::string>{"Ошибка:", "Ошибка\nвторая",
                                                        "Рекомендация:", "a\nb\nc"}));
    }
}

TEST(ErrorWindow, ResultsOfButtonsAndOfClosing) {
    {
        ModalAnswers answers({ModalAnswers::Press("defaultButton")});
        EXPECT_EQ(ShowErrorWindow(nullptr, "e", "r", false), kTakeDefault);
    }
    // Leaving by the title bar's close or by Escape must give neither button's result.
    for (const auto& leave : {ModalAnswers::Close(), ModalAnswers::Escape()}) {
        ModalAnswers answers({leave});
        const int result = ShowErrorWindow(nullptr, "e", "r", false);
        EXPECT_NE(result, kTakeDefault);
        EXPECT_NE(result, kContinue);
    }
}

TEST(ConfirmationWindow, QuestionAndNotice) {
    {
        ModalAnswers answers({ModalAnswers::Press("refuseButton")});
        // The question lists the refusing button first and gives it the focus; the notice below
        // has only the continuing button, focused.
        EXPECT_EQ(ShowQuestionWindow(nullptr, "first", "second"), kRefuse);
        const auto& seen = answers.seen().front();
        EXPECT_EQ(seen.title, "OkMessage");
        EXPECT_EQ(seen.visibleButtons,
                  (std::vector<std::string>{"refuseButton", "continueButton"}));
        EXPECT_EQ(seen.focused, "refuseButton");
        EXPECT_EQ(seen.texts, (std::vector<std::string>{"first", "second"}));
    }
    for (const auto& leave : {ModalAnswers::Close(), ModalAnswers::Escape()}) {
        ModalAnswers answers({leave});
        EXPECT_NE(ShowQuestionWindow(nullptr, "first", "second"), kContinue);
    }
    {
        ModalAnswers answers({ModalAnswers::Press("continueButton")});
        EXPECT_EQ(ShowNoticeWindow(nullptr, "Операция выполнена", "x"), kContinue);
        const auto& seen = answers.seen().front();
        EXPECT_EQ(seen.visibleButtons, std::vector<std::string>{"continueButton"});
        EXPECT_EQ(seen.focused, "continueButton");
    }
}

TEST(ErrorWindow, LayoutAsDesigned) {
    EErrorMessage_Form window(nullptr);
    window.ShowError("e", "r", false);
    EXPECT_EQ(window.size(), QSize(734, 320));
    EXPECT_EQ(window.findChild<QLabel*>("recommendationText")->geometry(), QRect(8, 152, 721, 121));
    EXPECT_EQ(window.findChild<QPushButton*>("defaultButton")->geometry(),
              QRect(280, 280, 345, 33));
    EXPECT_EQ(window.findChild<QPushButton*>("defaultButton")->text().toStdString(),
              "Установить значение \"по-умолчанию\"");
}

}  // namespace
}  // namespace tkx::ui
