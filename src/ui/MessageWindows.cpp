#include "ui/MessageWindows.h"

#include <QLabel>
#include <QPushButton>

#include "toolkit/Cp1251Text.h"
#include "toolkit/Fonts.h"
#include "toolkit/Windows.h"

namespace tkx::ui {
namespace {

using toolkit::Bold;
using toolkit::FontByHeight;
using toolkit::Italic;
using toolkit::kArial;
using toolkit::Underline;

const QColor kErrorCaptionColour{255, 0, 0};
const QColor kAdviceCaptionColour{0, 128, 0};
const QColor kConfirmationBackground{0, 255, 0};
const QColor kSecondLineColour{128, 0, 0};

QLabel* Label(QWidget* parent, const char* name, QRect place, const QFont& font,
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(place);
    label->setFont(font);
    label->setAlignment(alignment);
    label->setWordWrap(false);
    return label;
}

void SetColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

// A caption whose height follows its font.
QLabel* Caption(QWidget* parent, const char* text, QPoint at, int width, const QColor& colour) {
    QLabel* label =
        Label(parent, "", QRect(at, QSize(width, 1)), FontByHeight(kArial, 22, Bold | Underline));
    label->setText(QString::fromUtf8(text));
    label->resize(width, label->sizeHint().height());
    SetColour(label, colour);
    return label;
}

QPushButton* Button(QDialog* dialog, const char* name, const char* text, QRect place, int result) {
    auto* button = new QPushButton(QString::fromUtf8(text), dialog);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(place);
    button->setFont(FontByHeight(kArial, 20, Bold));
    QObject::connect(button, &QPushButton::clicked, dialog,
                     [dialog, result] { dialog->done(result); });
    return button;
}

}  // namespace

EErrorMessage_Form::EErrorMessage_Form(QWidget* owner) : QDialog(owner) {
    toolkit::UseDialogFrame(*this);
    setWindowTitle(QStringLiteral("FormErrorMessage2"));
    setFont(QFont(kArial));
    toolkit::FixClientSize(*this, {734, 320});
    Caption(this, "Ошибка:", {8, 8}, 89, kErrorCaptionColour);
    error_ = Label(this, "errorText", {8, 32, 721, 97}, FontByHeight(kArial, 28, Bold | Italic));
    Caption(this, "Рекомендация:", {8, 128}, 153, kAdviceCaptionColour);
    recommendation_ = Label(this, "recommendationText", {8, 152, 721, 121},
                            FontByHeight(kArial, 28, Bold | Italic));
    continue_ = Button(this, "continueButton", "Продолжить", {8, 280, 257, 33}, kContinue);
    takeDefault_ = Button(this, "defaultButton", "Установить значение \"по-умолчанию\"",
                          {280, 280, 345, 33}, kTakeDefault);
    continue_->setFocus();
}

void EErrorMessage_Form::ShowError(const std::string& error, const std::string& recommendation,
                                   bool hideDefault) {
    error_->setText(toolkit::Shown(error));
    recommendation_->setText(toolkit::Shown(recommendation));
    takeDefault_->setVisible(!hideDefault);
}

OkMessage_Form::OkMessage_Form(QWidget* owner) : QDialog(owner) {
    toolkit::UseDialogFrame(*this);
    setWindowTitle(QStringLiteral("OkMessage"));
    setFont(QFont(kArial));
    toolkit::FixClientSize(*this, {617, 286});
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kConfirmationBackground);
    setPalette(palette);
    setAutoFillBackground(true);
    const QFont lineFont = FontByHeight(kArial, 26, Bold);
    first_ = Label(this, "firstLine", {2, 40, 613, 73}, lineFont, Qt::AlignHCenter | Qt::AlignTop);
    second_ =
        Label(this, "secondLine", {4, 128, 613, 89}, lineFont, Qt::AlignHCenter | Qt::AlignTop);
    SetColour(second_, kSecondLineColour);
    first_->setWordWrap(true);  // a question longer than the window goes on a second line
    second_->setWordWrap(true);
    refuse_ = Button(this, "refuseButton", "Отказаться", {24, 240, 217, 33}, kRefuse);
    continue_ = Button(this, "continueButton", "Продолжить", {376, 240, 217, 33}, kContinue);
}

void OkMessage_Form::Fill(const std::string& first, const std::string& second) {
    first_->setText(toolkit::Shown(first));
    second_->setText(toolkit::Shown(second));
}

void OkMessage_Form::ShowNotice(const std::string& first, const std::string& second) {
    Fill(first, second);
    refuse_->setVisible(false);
    continue_->setFocus();
}

void OkMessage_Form::ShowQuestion(const std::string& first, const std::string& second) {
    Fill(first, second);
    refuse_->setVisible(true);
    refuse_->setFocus();
}

int ShowErrorWindow(QWidget* owner, const std::string& error, const std::string& recommendation,
                    bool hideDefault) {
    EErrorMessage_Form window(owner);
    window.ShowError(error, recommendation, hideDefault);
    toolkit::CentreOver(window, owner);
    return toolkit::RunModal(window);
}

int ShowNoticeWindow(QWidget* owner, const std::string& first, const std::string& second) {
    OkMessage_Form window(owner);
    window.ShowNotice(first, second);
    toolkit::CentreOver(window, owner);
    return toolkit::RunModal(window);
}

int ShowQuestionWindow(QWidget* owner, const std::string& first, const std::string& second) {
    OkMessage_Form window(owner);
    window.ShowQuestion(first, second);
    toolkit::CentreOver(window, owner);
    return toolkit::RunModal(window);
}

}  // namespace tkx::ui
