// What a pasted or dropped text does to a field. A text that reads as a whole value of the field
// (an address "1.2.3.4", an identifier with or without its separators, a port "80") becomes the
// field's text, normalised; any other text is typed in character by character through the input
// rule, the characters the field refuses left out.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "edit/FieldTable.h"
#include "edit/FilterFieldKey.h"

namespace tkx::edit {

// The field's whole value that `pasted` stands for, normalised; nothing when it reads as none.
// Blanks and line ends around the text do not count, unless the field takes them.
std::optional<std::string> WholeValueOf(const FieldRules& rules, std::string_view pasted);

// The field after `pasted` was put in at its caret (over its selection).
EditState PasteIntoField(const FieldRules& rules, const EditState& field, std::string_view pasted);

// The field without the characters it refuses; the caret stays behind the same characters.
EditState WithoutRefused(const FieldRules& rules, const EditState& field);

}  // namespace tkx::edit
