/*
 * Filters a typed character for a masked field before the edit control acts: FilterFieldKey
 * swallows it, or moves the caret and selects the character to overwrite; ProcessCharacter then
 * replaces that selection, and TypeCharacter does both.
 */
#include "edit/FilterFieldKey.h"

#include <algorithm>

namespace tkx::edit {
namespace {

// Position 0 counts as a multiple; a stride of zero or less means no separators.
bool MultipleOf(int p, int stride) { return stride > 0 && p % stride == 0; }

// Backspace is always consumed: the field never deletes by itself.
KeyAction Backspace(const EditState& field, const InputRule& rule) {
    const int p = field.caret;
    EditState next = field;
    next.selectionLength = 0;
    if (p == 0) return {next, std::nullopt};
    if (MultipleOf(p, rule.stride)) {
        next.caret = p - 1;  // over a separator, nothing erased
        return {next, std::nullopt};
    }
    if (rule.blank != '\0') {
        next.text[static_cast<std::size_t>(p - 1)] = rule.blank;
    } else {
        next.text[static_cast<std::size_t>(p - 1)] = ' ';
        // Without a blank character the place becomes a space, then every space and control
        // character is removed, so the text shortens.
        std::erase_if(next.text, [](char c) { return static_cast<unsigned char>(c) <= 32; });
    }
    next.caret = p - 1;
    // Stride 3, caret 4: index 3 is blanked, the caret lands on 3 and steps back to 2, before the
    // separator.
    if (next.caret > 0 && MultipleOf(next.caret, rule.stride)) --next.caret;
    next.caret = std::min(next.caret, static_cast<int>(next.text.size()));
    return {next, std::nullopt};
}

}  // namespace

KeyAction FilterFieldKey(const EditState& field, char typed, const InputRule& rule) {
    EditState state = field;
    state.caret = std::clamp(state.caret, 0, static_cast<int>(state.text.size()));
    const int p = state.caret;
    const bool backspace = typed == kBackspace;
    // Anything outside the allowed set is swallowed and the field is returned untouched.
    if (!rule.allowed.Contains(typed)) return {field, std::nullopt};
    if (p > rule.limit || (p == rule.limit && !backspace)) return {field, std::nullopt};
    if (backspace) return Backspace(state, rule);
    if (MultipleOf(p + 1, rule.stride)) ++state.caret;  // over a separator
    state.caret = std::min(state.caret, static_cast<int>(state.text.size()));
    // Inside the text the next character is selected so the typed one overwrites it; at the end
    // nothing is selected and it is appended.
    state.selectionLength = state.caret < static_cast<int>(state.text.size()) ? 1 : 0;
    return {state, typed};
}

EditState ProcessCharacter(EditState state, char c) {
    const auto at = static_cast<std::size_t>(state.caret);
    state.text.replace(at, static_cast<std::size_t>(state.selectionLength), 1, c);
    state.caret += 1;
    state.selectionLength = 0;
    return state;
}

EditState TypeCharacter(const EditState& field, char typed, const InputRule& rule) {
    const KeyAction action = FilterFieldKey(field, typed, rule);
    return action.process ? ProcessCharacter(action.state, *action.process) : action.state;
}

}  // namespace tkx::edit
