// A single-line edit field with the rules of the configurator's fields: every typed character
// goes through the input rule before the control acts on it, a pasted or dropped text and a text
// set through the accessibility interface (a screen reader, a voice control) go through the paste
// rule, the characters the configuration text cannot carry are refused however they come, and the
// normalising rule runs after every change of the text (typing, pasting, the program), keeping the
// caret where the rules put it. Only characters that Windows-1251 can hold are ever taken.
#pragma once

#include <QLineEdit>
#include <functional>
#include <string>

#include "edit/FieldTable.h"
#include "edit/FilterFieldKey.h"

namespace tkx::toolkit {

class MaskedEdit : public QLineEdit {
    Q_OBJECT  // its own class name, by which the accessibility layer finds its interface

        public : MaskedEdit(const edit::FieldSpec& spec, QWidget* parent);
    // A field with an input rule alone, empty at first; a paste that fits the rule is its value.
    MaskedEdit(const edit::InputRule& input, QWidget* parent);

    // The text as Windows-1251 bytes, and setting it (the normalising rule applies).
    std::string Bytes() const;
    void SetBytes(const std::string& bytes);
    // The bytes a field with these rules holds once it was given `bytes`: what SetBytes leaves,
    // for a field that is not made yet.
    static std::string Held(const edit::FieldSpec& spec, const std::string& bytes);

    // A pasted text (Windows-1251 bytes) may be meant for more than this field: the hook sees it
    // first, and when it returns true it has taken the text and the field does nothing more.
    using PasteHook = std::function<bool(const std::string& pasted)>;
    void SetPasteHook(PasteHook hook);

    // Called after the text was changed through the accessibility interface.
    void SetAccessibleEditHook(std::function<void()> hook);

    // The edits of the accessibility interface, with the rules a person's edits follow: `length`
    // characters from `start` replaced by a text as if pasted over them, or removed. Nothing
    // happens in a field that a person could not edit (disabled or read-only).
    void ReplaceAsPasted(int start, int length, const QString& text);
    void RemoveAsDeleted(int start, int length);
    // Where a character is drawn, in the field's coordinates.
    QRect CharacterRect(int position) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The text the rules leave of `text`, with the caret where they put it.
    static edit::EditState Normalised(const edit::FieldRules& rules, const QString& text,
                                      int caret);
    void Normalise();
    void Filter(char typed);
    // Puts a pasted or dropped text in at the caret, over the selection, through the paste rule.
    void Paste(const QString& pasted);
    void PasteOver(const edit::EditState& state, const QString& pasted);
    void Show(const edit::EditState& state);
    bool TakesAccessibleEdits() const;

    edit::FieldRules rules_;
    PasteHook pasteHook_;
    std::function<void()> accessibleEditHook_;
};

}  // namespace tkx::toolkit
