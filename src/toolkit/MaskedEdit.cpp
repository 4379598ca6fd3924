/*
 * A Qt line edit that runs every change of its text through a set of field rules. Typed printable
 * keys go through FilterFieldKey when there is an input rule. Pastes from the keyboard, the
 * context menu, the middle button, drops and the accessibility interface all meet in PasteOver,
 * which offers the text to the paste hook and otherwise applies PasteIntoField. Each textChanged
 * signal runs Normalise, which strips refused characters and applies the normalising rule. Text
 * crosses between QString and Windows-1251 bytes at each of these steps.
 */
#include "toolkit/MaskedEdit.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <algorithm>

#include "edit/FilterFieldKey.h"
#include "edit/PasteIntoField.h"
#include "toolkit/Cp1251Text.h"
#include "toolkit/MaskedEditAccessible.h"

namespace tkx::toolkit {
namespace {

// A key with any of these held is a shortcut, so it goes to QLineEdit untouched rather than
// through the input rule.
constexpr Qt::KeyboardModifiers kShortcutModifiers =
    Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// Rules for a field that has an input rule and nothing else, with the whole value set to Fitting.
edit::FieldRules KeyFieldRules(const edit::InputRule& input) {
    edit::FieldRules rules;
    rules.input = input;
    rules.whole = edit::WholeValue::Fitting;
    return rules;
}

}  // namespace

// The textChanged connection comes before SetBytes, so the initial text is normalised like any
// later one.
MaskedEdit::MaskedEdit(const edit::FieldSpec& spec, QWidget* parent)
    : QLineEdit(parent), rules_(spec.Rules()) {
    InstallMaskedEditAccessibility();
    // Input methods are switched off only when there is an input rule: composed text would reach
    // the field without a key event and so skip keyPressEvent.
    if (rules_.input) setAttribute(Qt::WA_InputMethodEnabled, false);  // every character as a key
    connect(this, &QLineEdit::textChanged, this, [this] { Normalise(); });
    SetBytes(std::string(spec.initial));
}

MaskedEdit::MaskedEdit(const edit::InputRule& input, QWidget* parent)
    : QLineEdit(parent), rules_(KeyFieldRules(input)) {
    InstallMaskedEditAccessibility();
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // There is no SetBytes here, so the field starts empty and no normalising runs until the first
    // change.
    connect(this, &QLineEdit::textChanged, this, [this] { Normalise(); });
}

std::string MaskedEdit::Bytes() const { return ToCp1251(text()); }

void MaskedEdit::SetBytes(const std::string& bytes) { setText(FromCp1251(bytes)); }

std::string MaskedEdit::Held(const edit::FieldSpec& spec, const std::string& bytes) {
    // The caret is passed as 0 and only the text is kept, so the caret the rules would set makes
    // no difference here.
    return Normalised(spec.Rules(), FromCp1251(bytes), 0).text;
}

edit::EditState MaskedEdit::Normalised(const edit::FieldRules& rules, const QString& text,
                                       int caret) {
    // Characters Windows-1251 cannot hold are dropped before the conversion to bytes. The state
    // starts with no selection.
    edit::EditState wanted = edit::WithoutRefused(rules, {ToCp1251(Representable(text)), caret, 0});
    if (rules.normalise) edit::FormatField(wanted.text, *rules.normalise, true);
    return wanted;
}

void MaskedEdit::Normalise() {
    const QString current = text();
    const edit::EditState wanted = Normalised(rules_, current, cursorPosition());
    const QString shown = FromCp1251(wanted.text);
    // Returning when nothing changed is what ends the re-entry caused by the setText below.
    if (shown == current) return;
    setText(shown);  // reports one more change, which finds nothing to do
    // The caret is clamped to the new length: WithoutRefused or FormatField may leave it past a
    // text they shortened.
    setCursorPosition(std::min(wanted.caret, static_cast<int>(shown.size())));
}

void MaskedEdit::Filter(char typed) {
    // The state holds the selection start, or the caret when nothing is selected, together with
    // the selection length.
    edit::EditState state{Bytes(), hasSelectedText() ? selectionStart() : cursorPosition(),
                          static_cast<int>(selectedText().size())};
    const edit::KeyAction action = edit::FilterFieldKey(state, typed, *rules_.input);
    if (action.state != state) {
        if (action.state.text != state.text) setText(FromCp1251(action.state.text));
        setSelection(action.state.caret, action.state.selectionLength);
        // setSelection with length 0 leaves the caret where it was, so the caret is then set on
        // its own.
        if (action.state.selectionLength == 0) setCursorPosition(action.state.caret);
    }
    // A character the rule lets through goes in with QLineEdit::insert, which fires textChanged
    // and so Normalise.
    if (action.process) insert(FromCp1251(std::string(1, *action.process)));
}

void MaskedEdit::SetPasteHook(PasteHook hook) { pasteHook_ = std::move(hook); }

void MaskedEdit::SetAccessibleEditHook(std::function<void()> hook) {
    accessibleEditHook_ = std::move(hook);
}

void MaskedEdit::Paste(const QString& pasted) {
    if (isReadOnly()) return;
    PasteOver({Bytes(), hasSelectedText() ? selectionStart() : cursorPosition(),
               static_cast<int>(selectedText().size())},
              pasted);
}

void MaskedEdit::PasteOver(const edit::EditState& state, const QString& pasted) {
    const std::string bytes = ToCp1251(pasted);
    // A hook that returns true has taken the text, and the field is left as it was.
    if (pasteHook_ && pasteHook_(bytes)) return;
    Show(edit::PasteIntoField(rules_, state, bytes));
}

void MaskedEdit::Show(const edit::EditState& state) {
    if (state.text != Bytes()) setText(FromCp1251(state.text));
    const int size = static_cast<int>(text().size());
    const int caret = std::min(state.caret, size);
    if (state.selectionLength > 0) {
        // The selection is clamped to what is left after the caret. With 4 characters, caret 2 and
        // selectionLength 3, it selects 2.
        setSelection(caret, std::min(state.selectionLength, size - caret));
    } else {
        setCursorPosition(caret);
    }
}

bool MaskedEdit::TakesAccessibleEdits() const { return isEnabled() && !isReadOnly(); }

void MaskedEdit::ReplaceAsPasted(int start, int length, const QString& text) {
    // Both accessibility edits are ignored in a disabled or read-only field, and the edit hook is
    // not called either.
    if (!TakesAccessibleEdits()) return;
    PasteOver({Bytes(), start, length}, text);
    if (accessibleEditHook_) accessibleEditHook_();
}

void MaskedEdit::RemoveAsDeleted(int start, int length) {
    if (!TakesAccessibleEdits()) return;
    // A deletion is the selection removed under the field's rules, so the same refusals and
    // normalising apply as for a key.
    Show(edit::WithoutSelection(rules_, {Bytes(), start, length}));
    if (accessibleEditHook_) accessibleEditHook_();
}

QRect MaskedEdit::CharacterRect(int position) const {
    const QString shown = displayText();
    const int at = std::clamp(position, 0, static_cast<int>(shown.size()));
    const QFontMetrics metrics = fontMetrics();
    // The caret stands at the character's left edge; the character is as wide as it is drawn.
    QRect caret = cursorRect();
    // The caret's centre minus the advance of the text before the caret gives the text's origin.
    // Adding the advance up to `at` gives that character's left edge. For a caret at 3 and
    // position 5, the result is centre − advance(3 chars) + advance(5 chars).
    const int caretX = caret.center().x() -
                       metrics.horizontalAdvance(shown.left(cursorPosition())) +
                       metrics.horizontalAdvance(shown.left(at));
    // Past the last character there is nothing to measure, so the rectangle is 1 pixel wide.
    const int width = at < shown.size() ? metrics.horizontalAdvance(shown.at(at)) : 1;
    return {caretX, caret.top(), width, caret.height()};
}

void MaskedEdit::keyPressEvent(QKeyEvent* event) {
    // The paste shortcut is checked first because it carries the Control modifier and would
    // otherwise go to QLineEdit's own paste below.
    if (event->matches(QKeySequence::Paste)) {
        Paste(QGuiApplication::clipboard()->text());
        return event->accept();
    }
    if ((event->modifiers() & kShortcutModifiers) != 0) return QLineEdit::keyPressEvent(event);
    // Backspace has no printable text, so it is sent to the input rule as its own code rather than
    // reaching QLineEdit directly.
    if (rules_.input && event->key() == Qt::Key_Backspace) {
        Filter(edit::kBackspace);
        return event->accept();
    }
    const QString typed = event->text();
    // Keys without printable text, such as arrows, Delete and Home, keep QLineEdit's handling.
    if (typed.isEmpty() || !typed.at(0).isPrint()) return QLineEdit::keyPressEvent(event);
    char byte = 0;
    if (!TypedByte(typed, byte)) return event->accept();  // no Windows-1251 character: refused
    if (!rules_.input) {
        // Without an input rule, only characters in the refused set are stopped. Everything else
        // is typed by QLineEdit and then normalised.
        if (rules_.refused.Contains(byte)) return event->accept();
        return QLineEdit::keyPressEvent(event);
    }
    Filter(byte);
    event->accept();
}

// The edit field's own menu, whose paste goes through the paste rule.
void MaskedEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    // popup does not block, so the menu deletes itself when it closes instead of being deleted
    // here.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction* action : menu->actions()) {
        // The paste entry is the one connected to the edit field's own paste.
        // (Qt connects it by name in some versions, by member in others.)
        if (disconnect(action, SIGNAL(triggered()), this, SLOT(paste())) ||
            disconnect(action, &QAction::triggered, this, &QLineEdit::paste)) {
            // Only an action that was really disconnected from QLineEdit::paste is reconnected, so
            // the menu's other entries keep their behaviour.
            connect(action, &QAction::triggered, this,
                    [this] { Paste(QGuiApplication::clipboard()->text()); });
        }
    }
    menu->popup(event->globalPos());
}

// The middle button pastes the selection of the desktops that have one.
void MaskedEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        Paste(QGuiApplication::clipboard()->text(QClipboard::Selection));
        return event->accept();
    }
    QLineEdit::mouseReleaseEvent(event);
}

// A dropped text is pasted where it is dropped; the place it came from keeps it.
void MaskedEdit::dropEvent(QDropEvent* event) {
    if (isReadOnly() || !event->mimeData()->hasText()) return event->ignore();
    QDragLeaveEvent leave;
    QLineEdit::dragLeaveEvent(&leave);  // hides the drop caret
    // Deselecting makes the drop go in at the drop point instead of replacing a selection
    // elsewhere in the text.
    deselect();
    setCursorPosition(cursorPositionAt(event->position().toPoint()));
    Paste(event->mimeData()->text());
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

}  // namespace tkx::toolkit
