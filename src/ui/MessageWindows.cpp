/*
 * Builds the two modal message dialogs. The error form has error and recommendation texts with
 * Continue and take-default buttons. The confirmation form has two centred lines on green with
 * Refuse and Continue buttons. Helpers create plain labels, coloured underlined captions and
 * buttons that close their dialog with a fixed result. ShowWhole fits each text into its label,
 * growing the label and pushing lower widgets and the window down when needed. The free Show
 * functions fill a stack window, centre it over the owner and run it modally, returning the
 * closing button's result.
 */
#include "ui/MessageWindows.h"

#include <QLabel>
#include <QPushButton>

#include "toolkit/Contrast.h"
#include "toolkit/Cp1251Text.h"
#include "toolkit/Fonts.h"
#include "toolkit/TextFit.h"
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

// Word wrap is off, so any line breaks come from the text the label is given.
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

// The label's text in this colour, made readable on its background where it would not be.
void SetColour(QLabel* label, const QColor& colour) {
    toolkit::SetReadableText(*label, QPalette::WindowText, QPalette::Window, colour);
}

// A caption whose height follows its font, in its colour on the button face.
QLabel* Caption(QWidget* parent, const char* text, QPoint at, int width, const QColor& colour) {
    // Height 1 is a placeholder; the label takes its height from the font's size hint once its
    // text is set.
    QLabel* label =
        Label(parent, "", QRect(at, QSize(width, 1)), FontByHeight(kArial, 22, Bold | Underline));
    label->setText(QString::fromUtf8(text));
    label->resize(width, label->sizeHint().height());
    QPalette palette = label->palette();
    // The Window colour is copied from Button in all three colour groups, so the filled background
    // matches the button face whether the dialog is active or not. SetColour comes last because it
    // judges readability against that Window colour.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, palette.color(group, QPalette::Button));
    }
    label->setPalette(palette);
    label->setAutoFillBackground(true);
    SetColour(label, colour);
    return label;
}

// The button ends the dialog with result. kTakeDefault and kRefuse share the value 2 but never
// appear in the same window.
QPushButton* Button(QDialog* dialog, const char* name, const char* text, QRect place, int result) {
    auto* button = new QPushButton(QString::fromUtf8(text), dialog);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(place);
    button->setFont(FontByHeight(kArial, 20, Bold));
    button->setAccessibleName(button->text());
    QObject::connect(button, &QPushButton::clicked, dialog,
                     [dialog, result] { dialog->done(result); });
    return button;
}

// Shows `text` whole in the label: in a smaller font or wrapped where it does not fit as it is.
// A label that needs more height grows, and everything below it in the window moves down with
// the window's bottom.
void ShowWhole(QDialog& window, QLabel& label, const QString& text) {
    const toolkit::FittedText fitted =
        toolkit::FitText(text, label.font(), label.size(), label.alignment());
    label.setFont(fitted.font);
    label.setText(fitted.text);
    // extra is how many pixels the fitted text needs beyond the label's current height; zero or
    // less leaves the layout unchanged.
    const int extra = fitted.height - label.height();
    if (extra <= 0) return;
    // The label's old bottom edge is the threshold. QRect::bottom is y + height - 1, so for the
    // error label {8, 32, 721, 97} it is 128, and the recommendation caption at y 128 moves down
    // too.
    const int below = label.geometry().bottom();
    for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child != &label && child->y() >= below) child->move(child->x(), child->y() + extra);
    }
    label.resize(label.width(), fitted.height);
    toolkit::FixClientSize(window, {window.width(), window.height() + extra});
}

}  // namespace

EErrorMessage_Form::EErrorMessage_Form(QWidget* owner) : QDialog(owner) {
    toolkit::UseDialogFrame(*this);
    setWindowTitle(QStringLiteral("FormErrorMessage2"));
    setFont(toolkit::WindowFont(kArial));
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

// The error is fitted first, so its growth has already moved the recommendation label before that
// label is fitted and measured.
void EErrorMessage_Form::ShowError(const std::string& error, const std::string& recommendation,
                                   bool hideDefault) {
    ShowWhole(*this, *error_, toolkit::Shown(error));
    ShowWhole(*this, *recommendation_, toolkit::Shown(recommendation));
    takeDefault_->setVisible(!hideDefault);
}

OkMessage_Form::OkMessage_Form(QWidget* owner) : QDialog(owner) {
    toolkit::UseDialogFrame(*this);
    setWindowTitle(QStringLiteral("OkMessage"));
    setFont(toolkit::WindowFont(kArial));
    toolkit::FixClientSize(*this, {617, 286});
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kConfirmationBackground);
    setPalette(palette);
    setAutoFillBackground(true);
    const QFont lineFont = FontByHeight(kArial, 26, Bold);
    first_ = Label(this, "firstLine", {2, 40, 613, 73}, lineFont, Qt::AlignHCenter | Qt::AlignTop);
    second_ =
        Label(this, "secondLine", {4, 128, 613, 89}, lineFont, Qt::AlignHCenter | Qt::AlignTop);
    // Both lines stand on the green, the first in the window's text colour.
    SetColour(first_, first_->palette().color(QPalette::WindowText));
    SetColour(second_, kSecondLineColour);
    refuse_ = Button(this, "refuseButton", "Отказаться", {24, 240, 217, 33}, kRefuse);
    continue_ = Button(this, "continueButton", "Продолжить", {376, 240, 217, 33}, kContinue);
}

void OkMessage_Form::Fill(const std::string& first, const std::string& second) {
    ShowWhole(*this, *first_, toolkit::Shown(first));
    ShowWhole(*this, *second_, toolkit::Shown(second));
}

void OkMessage_Form::ShowNotice(const std::string& first, const std::string& second) {
    Fill(first, second);
    refuse_->setVisible(false);
    continue_->setFocus();
}

// In a question the focus starts on Refuse, so pressing Space declines rather than continues.
void OkMessage_Form::ShowQuestion(const std::string& first, const std::string& second) {
    Fill(first, second);
    refuse_->setVisible(true);
    refuse_->setFocus();
}

int ShowErrorWindow(QWidget* owner, const std::string& error, const std::string& recommendation,
                    bool hideDefault) {
    EErrorMessage_Form window(owner);
    window.ShowError(error, recommendation, hideDefault);
    // The window is centred after filling, since filling can make it taller. It lives on the stack
    // and is destroyed on return.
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
