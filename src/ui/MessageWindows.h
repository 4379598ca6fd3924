// The program's own message windows: the error window (an error and a recommendation, with an
// optional button that takes the default value) and the confirmation window (a notice with one
// button, or a question with two). Each use creates a window, fills it, runs it modally over its
// owner and destroys it. Closing a window by its frame or Esc gives 0, which no caller takes as
// leave to go ahead.
#pragma once

#include <QDialog>
#include <string>

class QLabel;
class QPushButton;

namespace tkx::ui {

// Results of the buttons.
inline constexpr int kContinue = 1;  // "Продолжить", in both windows
inline constexpr int kTakeDefault = 2;  // "Установить значение "по-умолчанию""
inline constexpr int kRefuse = 2;  // "Отказаться"

class EErrorMessage_Form : public QDialog {
public:
    explicit EErrorMessage_Form(QWidget* owner);
    // Texts in UTF-8; each CR LF starts a new line.
    void ShowError(const std::string& error, const std::string& recommendation, bool hideDefault);

private:
    QLabel* error_;
    QLabel* recommendation_;
    QPushButton* continue_;
    QPushButton* takeDefault_;
};

class OkMessage_Form : public QDialog {
public:
    explicit OkMessage_Form(QWidget* owner);
    void ShowNotice(const std::string& first, const std::string& second);
    void ShowQuestion(const std::string& first, const std::string& second);

private:
    void Fill(const std::string& first, const std::string& second);

    QLabel* first_;
    QLabel* second_;
    QPushButton* refuse_;
    QPushButton* continue_;
};

// One window from creation to destruction; the result of the button that closed it.
int ShowErrorWindow(QWidget* owner, const std::string& error, const std::string& recommendation,
                    bool hideDefault);
int ShowNoticeWindow(QWidget* owner, const std::string& first, const std::string& second);
int ShowQuestionWindow(QWidget* owner, const std::string& first, const std::string& second);

}  // namespace tkx::ui
