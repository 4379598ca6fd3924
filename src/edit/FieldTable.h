// The fields of the main window as data: which page holds them, the text they start with, the
// input rule that filters typed characters and the normalising rule run after every change.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "edit/CharSet.h"
#include "edit/Fields.h"
#include "edit/FormatField.h"

namespace tkx::edit {

// How a masked field takes typed characters: the characters it accepts (backspace always), the
// last caret position that still takes a character, the character backspace leaves behind ('\0':
// none, the character is removed) and the stride of the separators (a separator stands at every
// position that is a multiple of it).
struct InputRule {
    CharSet allowed;
    int limit = 0;
    char blank = '\0';
    int stride = 0;
};

// What a pasted text must look like to be taken as the field's whole value (surrounding blanks
// and line ends aside).
enum class WholeValue {
    None,          // no such reading: a paste is inserted like typing
    Fitting,       // the input rule's characters, no more than its position limit: taken as is
    Number,        // one up to |width| digits: padded on the left
    HexDigits,     // exactly |width| hexadecimal digits, with or without one separator between
    DottedGroups,  // |width| / group length groups of one up to group length digits, separated by
                   // the normalising rule's separator: each group padded on the left
};

// Everything a field does with the characters it is given.
struct FieldRules {
    std::optional<InputRule> input;       // none: any character the edit control takes...
    std::optional<FormatRule> normalise;  // none: the text stays as typed
    WholeValue whole = WholeValue::None;
    CharSet refused;  // ...except these, which the configuration text cannot carry back
};

struct FieldSpec {
    FieldKind kind;
    Page page;
    int count;                       // how many fields of this kind there are (numbered 1..count)
    std::string_view initial;        // the text at creation
    std::optional<InputRule> input;  // none: any character the edit control takes
    std::optional<FormatRule> normalise;  // none: the text stays as typed
    WholeValue whole = WholeValue::None;
    CharSet refused{};  // for a field without an input rule

    FieldRules Rules() const { return {input, normalise, whole, refused}; }
};

// Every field, in the order of the pages.
std::span<const FieldSpec> FieldTable();
const FieldSpec& SpecOf(FieldKind kind);

// Backspace, which every input rule accepts.
inline constexpr char kBackspace = '\b';

}  // namespace tkx::edit
