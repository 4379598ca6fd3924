#include "toolkit/MaskedEdit.h"

#include <QKeyEvent>

#include "edit/FilterFieldKey.h"
#include "toolkit/Cp1251Text.h"

namespace tkx::toolkit {
namespace {

constexpr Qt::KeyboardModifiers kShortcutModifiers =
    Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

}  // namespace

MaskedEdit::MaskedEdit(const edit::FieldSpec& spec, QWidget* parent)
    : QLineEdit(parent), input_(spec.input), normalise_(spec.normalise) {
    if (input_) setAttribute(Qt::WA_InputMethodEnabled, false);  // every character as a key
    connect(this, &QLineEdit::textChanged, this, [this] { Normalise(); });
    SetBytes(std::string(spec.initial));
}

MaskedEdit::MaskedEdit(const edit::InputRule& input, QWidget* parent)
    : QLineEdit(parent), input_(input) {
    setAttribute(Qt::WA_InputMethodEnabled, false);
    connect(this, &QLineEdit::textChanged, this, [this] { Normalise(); });
}

std::string MaskedEdit::Bytes() const { return ToCp1251(text()); }

void MaskedEdit::SetBytes(const std::string& bytes) { setText(FromCp1251(bytes)); }

void MaskedEdit::Normalise() {
    const QString current = text();
    QString wanted = Representable(current);
    if (normalise_) {
        std::string bytes = ToCp1251(wanted);
        edit::FormatField(bytes, *normalise_, true);
        wanted = FromCp1251(bytes);
    }
    if (wanted == current) return;
    const int caret = cursorPosition();
    setText(wanted);  // reports one more change, which finds nothing to do
    setCursorPosition(std::min(caret, static_cast<int>(wanted.size())));
}

void MaskedEdit::Filter(char typed) {
    edit::EditState state{Bytes(), hasSelectedText() ? selectionStart() : cursorPosition(),
                          static_cast<int>(selectedText().size())};
    const edit::KeyAction action = edit::FilterFieldKey(state, typed, *input_);
    if (action.state != state) {
        if (action.state.text != state.text) setText(FromCp1251(action.state.text));
        setSelection(action.state.caret, action.state.selectionLength);
        if (action.state.selectionLength == 0) setCursorPosition(action.state.caret);
    }
    if (action.process) insert(FromCp1251(std::string(1, *action.process)));
}

void MaskedEdit::keyPressEvent(QKeyEvent* event) {
    if ((event->modifiers() & kShortcutModifiers) != 0) return QLineEdit::keyPressEvent(event);
    if (input_ && event->key() == Qt::Key_Backspace) {
        Filter(edit::kBackspace);
        return event->accept();
    }
    const QString typed = event->text();
    if (typed.isEmpty() || !typed.at(0).isPrint()) return QLineEdit::keyPressEvent(event);
    char byte = 0;
    if (!TypedByte(typed, byte)) return event->accept();  // no Windows-1251 character: refused
    if (!input_) return QLineEdit::keyPressEvent(event);
    Filter(byte);
    event->accept();
}

}  // namespace tkx::toolkit
