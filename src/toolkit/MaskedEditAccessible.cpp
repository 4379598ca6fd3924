/*
 * Gives assistive technology a text and editable-text interface over a MaskedEdit. Reads come
 * straight from the QLineEdit's text, caret and selection. Each write goes through ReplaceAsPasted
 * or RemoveAsDeleted, so it follows the field's paste rule. Offsets from outside are first put in
 * range and in order by Clamped. A factory registered once by InstallMaskedEditAccessibility
 * creates the interface for objects whose class name is MaskedEdit's.
 */
#include "toolkit/MaskedEditAccessible.h"

#include <QAccessibleWidget>
#include <algorithm>

#include "toolkit/MaskedEdit.h"

namespace tkx::toolkit {
namespace {

class MaskedEditAccessible : public QAccessibleWidget,
                             public QAccessibleTextInterface,
                             public QAccessibleEditableTextInterface {
public:
    explicit MaskedEditAccessible(MaskedEdit* edit)
        : QAccessibleWidget(edit, QAccessible::EditableText) {}

    // Without these casts the accessibility layer would find no text interfaces and would see only
    // a plain widget.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface) {
            return static_cast<QAccessibleEditableTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) return Edit()->text();
        return QAccessibleWidget::text(kind);
    }

    // Setting the value replaces the whole text, as a paste over all of it does.
    void setText(QAccessible::Text kind, const QString& text) override {
        if (kind != QAccessible::Value) return QAccessibleWidget::setText(kind, text);
        // The range covers the whole current text, from 0 to Length().
        Edit()->ReplaceAsPasted(0, Length(), text);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        // Editable means the same as TakesAccessibleEdits, so clients are not offered edits that
        // the field would ignore.
        state.editable = Edit()->isEnabled() && !Edit()->isReadOnly();
        state.readOnly = Edit()->isReadOnly();
        state.selectableText = true;
        return state;
    }

    // The text interface.
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        // A QLineEdit has at most one selection, so every index other than 0 reports an empty
        // range.
        if (index != 0 || !Edit()->hasSelectedText()) return;
        *start = Edit()->selectionStart();
        *end = *start + static_cast<int>(Edit()->selectedText().size());
    }
    int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
    // Adding a selection replaces the existing one, since there is only room for one.
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index == 0) Edit()->deselect();
    }
    void setSelection(int index, int start, int end) override {
        if (index != 0) return;
        const auto [from, to] = Clamped(start, end);
        Edit()->setSelection(from, to - from);
    }
    int cursorPosition() const override { return Edit()->cursorPosition(); }
    void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }
    QString text(int start, int end) const override {
        const auto [from, to] = Clamped(start, end);
        return Edit()->text().mid(from, to - from);
    }
    int characterCount() const override { return Length(); }
    // The local rectangle is moved to screen coordinates, the frame of reference the interface
    // works in.
    QRect characterRect(int offset) const override {
        const QRect local = Edit()->CharacterRect(offset);
        return {Edit()->mapToGlobal(local.topLeft()), local.size()};
    }
    int offsetAtPoint(const QPoint& point) const override {
        return Edit()->cursorPositionAt(Edit()->mapFromGlobal(point));
    }
    // Moving the caret to the end of the range makes QLineEdit scroll it into view.
    void scrollToSubstring(int, int end) override { Edit()->setCursorPosition(end); }
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        return {};
    }

    // The editable text interface: each edit as a person's paste or deletion.
    void deleteText(int start, int end) override {
        const auto [from, to] = Clamped(start, end);
        Edit()->RemoveAsDeleted(from, to - from);
    }
    void insertText(int offset, const QString& text) override {
        // An insertion is a paste over an empty range at the clamped offset.
        Edit()->ReplaceAsPasted(Clamped(offset, offset).first, 0, text);
    }
    void replaceText(int start, int end, const QString& text) override {
        const auto [from, to] = Clamped(start, end);
        Edit()->ReplaceAsPasted(from, to - from, text);
    }

private:
    // The static_cast holds because the factory creates this interface only for a MaskedEdit.
    MaskedEdit* Edit() const { return static_cast<MaskedEdit*>(widget()); }
    int Length() const { return static_cast<int>(Edit()->text().size()); }
    // A range within the text, its ends in order; -1 as an end means the end of the text.
    std::pair<int, int> Clamped(int start, int end) const {
        // For example, with length 4, (5, 2) becomes (2, 4) and (1, -1) becomes (1, 4).
        const int length = Length();
        if (end < 0) end = length;
        start = std::clamp(start, 0, length);
        end = std::clamp(end, 0, length);
        return {std::min(start, end), std::max(start, end)};
    }
};

QAccessibleInterface* MaskedEditFactory(const QString& className, QObject* object) {
    // An exact class-name match. A subclass with its own Q_OBJECT reports a different name and so
    // gets no interface here.
    if (className != QLatin1String(MaskedEdit::staticMetaObject.className())) return nullptr;
    auto* edit = qobject_cast<MaskedEdit*>(object);
    return edit != nullptr ? new MaskedEditAccessible(edit) : nullptr;
}

}  // namespace

void InstallMaskedEditAccessibility() {
    // A function-local static runs its initialiser once, so every field can call this while the
    // factory is installed only once.
    static const bool installed = [] {
        QAccessible::installFactory(&MaskedEditFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace tkx::toolkit
