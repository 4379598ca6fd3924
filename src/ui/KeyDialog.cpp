/*
 * Builds the key dialog's window at fixed pixel positions: an instruction, a caption and a
 * wrong-key note on one row, a masked key field and two buttons. Enter in the field and the accept
 * button both go through AcceptKey, which writes the field's bytes to the shared `lastEntered`
 * string and then closes with kKeyAccepted. The refuse button and a bare Esc close with
 * kKeyRefused. KeyDialogPrompt keeps one dialog in its opening form for its whole life, forwards
 * the prompt calls to it, and sends errors to the error window over the owner.
 */
#include "ui/KeyDialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "toolkit/Fonts.h"
#include "toolkit/MaskedEdit.h"
#include "toolkit/Windows.h"
#include "ui/MainWindowLayout.h"
#include "ui/MessageWindows.h"

namespace tkx::ui {
namespace {

using toolkit::Bold;
using toolkit::FontByHeight;
using toolkit::kArial;
using toolkit::kCourierNew;

constexpr QPoint kScreenPosition{294, 322};
constexpr QSize kClientSize{542, 137};
// The opening form's window is 179 pixels high with its frame; a dialog frame with its title bar
// takes 25 of them.
constexpr int kOpeningClientHeight = 179 - 25;
constexpr int kButtonTop = 96;

// Latin letters, digits and blanks, at most 32 of them; no separators.
edit::InputRule KeyInputRule() {
    edit::InputRule rule;
    rule.allowed = edit::CharSet::Of("\b 0-9A-Za-z");
    rule.limit = 32;
    rule.blank = '\0';
    rule.stride = 33;
    return rule;
}

// The caption font, made smaller where the caption would not fit its width otherwise.
QFont LabelFont(const QString& caption, int width) {
    QFont font = FontByHeight(kArial, 22, Bold);
    font.setFixedPitch(true);
    return toolkit::FitCaptions(font, {{caption, width}});
}

// The height comes from sizeHint after the fitted font is set, so the label is as tall as its own
// font needs; setting the font after the geometry would size it by the dialog's font.
QLabel* Label(QWidget* parent, const char* name, const char* text, QPoint at, int width) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(LabelFont(label->text(), width));
    label->setGeometry(at.x(), at.y(), width, label->sizeHint().height());
    return label;
}

QPushButton* Button(QWidget* parent, const char* name, const char* text, int left) {
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(left, kButtonTop, 121, 30);
    button->setFont(FontByHeight(kArial, 20, Bold));
    button->setAccessibleName(button->text());
    return button;
}

}  // namespace

DialogSetKeyConfig::DialogSetKeyConfig(QWidget* owner, std::string& lastEntered)
    : QDialog(owner), lastEntered_(lastEntered) {
    toolkit::UseDialogFrame(*this);
    setWindowTitle(QStringLiteral("Задание ключа шифрования файла конфигурации"));
    setFont(toolkit::WindowFont(kArial));
    toolkit::FixClientSize(*this, kClientSize);
    move(kScreenPosition);

    // The instruction is not kept, since only the caption and the note are shown or hidden later.
    Label(this, "instruction", "Задайте ключ шифрования файла конфигурации", {32, 11}, 489);
    keyCaption_ = Label(this, "keyCaption", "Новый/текущий ключ:", {16, 35}, 217);
    // The note shares the caption's row (y 35) and overlaps it from x 144, so UseOpeningForm hides
    // the caption when it shows the note.
    wrongKeyNote_ = Label(this, "wrongKeyNote", "(текущий ключ не верный)", {144, 35}, 257);

    keyField_ = new toolkit::MaskedEdit(KeyInputRule(), this);
    keyField_->setObjectName(QStringLiteral("keyField"));
    keyField_->setGeometry(16, 63, 505, 26);
    keyField_->setFont(FontByHeight(kCourierNew, 24, Bold));
    // The field is named after the caption's text, and it keeps that name while the caption is
    // hidden in the opening form.
    keyField_->setAccessibleName(CaptionName(keyCaption_->text()));
    connect(keyField_, &QLineEdit::returnPressed, this, &DialogSetKeyConfig::AcceptKey);

    accept_ = Button(this, "acceptButton", "Применить", 32);
    refuse_ = Button(this, "refuseButton", "Отказаться", 376);
    accept_->setDefault(true);
    connect(accept_, &QPushButton::clicked, this, &DialogSetKeyConfig::AcceptKey);
    connect(refuse_, &QPushButton::clicked, this, [this] { done(kKeyRefused); });
}

void DialogSetKeyConfig::UseOpeningForm() {
    keyCaption_->hide();
    wrongKeyNote_->show();
    // The width stays at 542 and only the client height drops to 154.
    toolkit::FixClientSize(*this, {kClientSize.width(), kOpeningClientHeight});
}

void DialogSetKeyConfig::ShowWrongKeyNote(bool shown) { wrongKeyNote_->setVisible(shown); }

int DialogSetKeyConfig::Ask() {
    // The field is refilled from the shared string on every Ask, so a key that was typed and then
    // refused is not shown again.
    keyField_->SetBytes(lastEntered_);
    keyField_->setFocus();
    return toolkit::RunModal(*this);
}

void DialogSetKeyConfig::AcceptKey() {
    // The shared string changes only here, on acceptance.
    lastEntered_ = keyField_->Bytes();
    done(kKeyAccepted);
}

void DialogSetKeyConfig::keyPressEvent(QKeyEvent* event) {
    // Esc with any modifier falls through to QDialog's own handling.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        done(kKeyRefused);
        return;
    }
    QDialog::keyPressEvent(event);
}

KeyDialogPrompt::KeyDialogPrompt(QWidget* owner, std::string& lastEntered)
    : owner_(owner), lastEntered_(lastEntered), dialog_(owner, lastEntered) {
    dialog_.UseOpeningForm();
}

void KeyDialogPrompt::ShowError(const edit::OpenMessage& message) {
    ShowErrorWindow(owner_, message.error, message.recommendation, true);
}

}  // namespace tkx::ui
