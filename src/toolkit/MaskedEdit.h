// A single-line edit field with the rules of the configurator's fields: every typed character
// goes through the input rule before the control acts on it, a pasted or dropped text goes
// through the paste rule, the characters the configuration text cannot carry are refused however
// they come, and the normalising rule runs after every change of the text (typing, pasting, the
// program), keeping the caret where the rules put it. Only characters that Windows-1251 can hold
// are ever taken.
#pragma once

#include <QLineEdit>
#include <string>

#include "edit/FieldTable.h"

namespace tkx::toolkit {

class MaskedEdit : public QLineEdit {
public:
    MaskedEdit(const edit::FieldSpec& spec, QWidget* parent);
    // A field with an input rule alone, empty at first; a paste that fits the rule is its value.
    MaskedEdit(const edit::InputRule& input, QWidget* parent);

    // The text as Windows-1251 bytes, and setting it (the normalising rule applies).
    std::string Bytes() const;
    void SetBytes(const std::string& bytes);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void Normalise();
    void Filter(char typed);
    // Puts a pasted or dropped text in at the caret, through the paste rule.
    void Paste(const QString& pasted);

    edit::FieldRules rules_;
};

}  // namespace tkx::toolkit
