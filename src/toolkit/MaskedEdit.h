// A single-line edit field with the two rules of the configurator's fields: every typed character
// goes through the input rule before the control acts on it, and the normalising rule runs after
// every change of the text (typing, pasting, the program), keeping the caret where the rules put
// it. Only characters that Windows-1251 can hold are ever taken.
#pragma once

#include <QLineEdit>
#include <optional>
#include <string>

#include "edit/FieldTable.h"

namespace tkx::toolkit {

class MaskedEdit : public QLineEdit {
public:
    MaskedEdit(const edit::FieldSpec& spec, QWidget* parent);
    // A field with an input rule alone, empty at first.
    MaskedEdit(const edit::InputRule& input, QWidget* parent);

    // The text as Windows-1251 bytes, and setting it (the normalising rule applies).
    std::string Bytes() const;
    void SetBytes(const std::string& bytes);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Normalise();
    void Filter(char typed);

    std::optional<edit::InputRule> input_;
    std::optional<edit::FormatRule> normalise_;
};

}  // namespace tkx::toolkit
