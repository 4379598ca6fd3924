// The input rule of the masked fields: what a typed character does before the edit control sees
// it. Fixed-width masks are typed over (overwrite), the caret skips separators and backspace
// leaves the blank character behind instead of shortening the text.
#pragma once

#include <optional>
#include <string>

#include "edit/FieldTable.h"

namespace tkx::edit {

// An edit field's text, caret and selection. The caret is the number of characters in front of it;
// with a selection it is the selection's start.
struct EditState {
    std::string text;
    int caret = 0;
    int selectionLength = 0;
    bool operator==(const EditState&) const = default;
};

// What the field does with a typed character: first it takes `state` (text, caret, selection),
// then, if `process` is set, it handles that character itself, replacing the selection by it.
struct KeyAction {
    EditState state;
    std::optional<char> process;
};

KeyAction FilterFieldKey(const EditState& field, char typed, const InputRule& rule);

// What the field then does: the selection, or nothing at the caret, replaced by the character.
EditState ProcessCharacter(EditState state, char c);

// Both steps: the field after the character was typed.
EditState TypeCharacter(const EditState& field, char typed, const InputRule& rule);

}  // namespace tkx::edit
