// What a pasted or dropped text does to a field. A text that reads as a whole value of the field
// (an address "1.2.3.4", an identifier with or without its separators, a port "80"), as it stands
// or once the characters the field refuses are left out ("+7 (900) 123-45-67" for a phone),
// becomes the field's text, normalised. Any other text replaces the selection: the selection is
// removed (a fixed-width mask blanks it) and the characters the field takes are typed in from its
// start, through the input rule. A text of which the field takes nothing changes nothing.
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

// The field after its selection was removed, the caret at the selection's start. A mask with a
// blank character keeps its length: the selected characters become blanks, separators stay.
EditState WithoutSelection(const FieldRules& rules, const EditState& field);

// A server's address written with its port, "10.20.30.40:5000": the texts of the address field
// and of the port field, normalised; nothing when the text reads as none.
struct AddressAndPort {
    std::string address;
    std::string port;
};
std::optional<AddressAndPort> AddressWithPortOf(std::string_view text);

// The field without the characters it refuses; the caret stays behind the same characters.
EditState WithoutRefused(const FieldRules& rules, const EditState& field);

}  // namespace tkx::edit
