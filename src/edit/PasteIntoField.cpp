/*
 * Decides what a pasted text does to an edit field described by FieldRules. WholeValueOf trims the
 * text and, according to the field's WholeValue kind, checks it as one complete value: fitting the
 * input rule, a number, a run of hexadecimal digits or dotted groups, each normalised by
 * FormatField. PasteIntoField tries this on the pasted text, then on only the characters the field
 * takes. Otherwise it clears the selection with WithoutSelection and inserts or types the
 * characters in. AddressWithPortOf and WithoutRefused reuse the same rules for an address with a
 * port and for stripping refused characters.
 */
#include "edit/PasteIntoField.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace tkx::edit {
namespace {

// Blanks, line ends and other control characters around a pasted text, unless the field takes
// them (a key's blanks are part of it).
std::string_view Trimmed(std::string_view text, const FieldRules& rules) {
    const auto around = [&rules](char c) {
        // A blank or control character is kept only when the field has an input rule whose allowed
        // set holds it; backspace is always trimmed.
        return static_cast<unsigned char>(c) <= ' ' &&
               !(rules.input && c != kBackspace && rules.input->allowed.Contains(c));
    };
    while (!text.empty() && around(text.front())) text.remove_prefix(1);
    while (!text.empty() && around(text.back())) text.remove_suffix(1);
    return text;
}

bool AllIn(std::string_view text, const CharSet& set) {
    return std::all_of(text.begin(), text.end(), [&set](char c) { return set.Contains(c); });
}

std::string Grouped(std::string text, const FormatRule& rule) {
    FormatField(text, rule, true);
    return text;
}

std::size_t Width(const FormatRule& rule) { return static_cast<std::size_t>(std::abs(rule.width)); }

std::optional<std::string> Fitting(const InputRule& rule, std::string_view text) {
    // A text longer than the rule's limit, with any character the rule does not allow, or
    // containing a backspace is refused whole, never cut.
    if (text.size() > static_cast<std::size_t>(rule.limit) || !AllIn(text, rule.allowed) ||
        text.find(kBackspace) != std::string_view::npos) {
        return std::nullopt;
    }
    return std::string(text);
}

std::optional<std::string> Number(const FormatRule& rule, std::string_view text) {
    if (text.size() > Width(rule) || !AllIn(text, rule.allowed)) return std::nullopt;
    return Grouped(std::string(text), rule);
}

// Separators that people put between hexadecimal digits, one at a time.
bool IsHexSeparator(char c) { return c == '-' || c == ':' || c == ' '; }

std::optional<std::string> HexRun(const FormatRule& rule, std::string_view text) {
    std::string digits;
    // Starting as if after a separator refuses a leading separator, and ending in that state
    // refuses a trailing one; two separators in a row are refused too. Example: "AB-CD" gives
    // "ABCD", while "AB--CD" and "-ABCD" give nothing.
    bool afterSeparator = true;  // no separator in front of the first digit
    for (char c : text) {
        if (rule.allowed.Contains(c)) {
            digits += c;
            afterSeparator = false;
        } else if (IsHexSeparator(c) && !afterSeparator) {
            afterSeparator = true;
        } else {
            return std::nullopt;
        }
    }
    // The digits must fill the rule's width exactly; a shorter run is not padded.
    if (afterSeparator || digits.size() != Width(rule)) return std::nullopt;
    return Grouped(digits, rule);
}

std::optional<std::string> DottedGroups(const FormatRule& rule, std::string_view text) {
    const auto groupLength = static_cast<std::size_t>(rule.groupLength);
    std::vector<std::string_view> groups;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(rule.separator, start);
        groups.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    if (groups.size() != Width(rule) / groupLength) return std::nullopt;
    std::string padded;
    for (std::string_view group : groups) {
        if (group.empty() || group.size() > groupLength || !AllIn(group, rule.allowed)) {
            return std::nullopt;
        }
        padded += std::string(groupLength - group.size(), rule.pad) + std::string(group);
    }
    return Grouped(padded, rule);
}

EditState WholeText(std::string text) {
    const int end = static_cast<int>(text.size());
    // The whole value replaces the text, the caret goes behind it and nothing stays selected.
    return {std::move(text), end, 0};
}

// The characters of a pasted text that the field takes, in their order.
std::string Taken(const FieldRules& rules, std::string_view pasted) {
    std::string taken;
    for (char c : pasted) {
        // With an input rule, only its allowed characters other than backspace are taken; without
        // one, everything outside the refused set is taken.
        const bool takes = rules.input ? c != kBackspace && rules.input->allowed.Contains(c)
                                       : !rules.refused.Contains(c);
        if (takes) taken += c;
    }
    return taken;
}

// Whether a separator of the mask stands at this position (counted from 0).
bool IsSeparatorPosition(const InputRule& rule, std::size_t position) {
    // With stride 4, positions 3, 7 and 11 hold separators.
    return rule.stride > 0 && (position + 1) % static_cast<std::size_t>(rule.stride) == 0;
}

}  // namespace

std::optional<std::string> WholeValueOf(const FieldRules& rules, std::string_view pasted) {
    const std::string_view text = Trimmed(pasted, rules);
    if (text.empty()) return std::nullopt;
    switch (rules.whole) {
        case WholeValue::None:
            return std::nullopt;
        case WholeValue::Fitting:
            return rules.input ? Fitting(*rules.input, text) : std::nullopt;
        case WholeValue::Number:
            return rules.normalise ? Number(*rules.normalise, text) : std::nullopt;
        case WholeValue::HexDigits:
            return rules.normalise ? HexRun(*rules.normalise, text) : std::nullopt;
        case WholeValue::DottedGroups:
            // DottedGroups is tried only when the rule has a non-zero separator to split on.
            return rules.normalise && rules.normalise->separator != '\0'
                       ? DottedGroups(*rules.normalise, text)
                       : std::nullopt;
    }
    return std::nullopt;
}

EditState PasteIntoField(const FieldRules& rules, const EditState& field, std::string_view pasted) {
    if (std::optional<std::string> whole = WholeValueOf(rules, pasted)) return WholeText(*whole);
    const std::string taken = Taken(rules, pasted);
    if (taken.empty()) return field;  // nothing of it can go in: the field stays as it was
    // Second attempt, on the taken characters only, which are already free of anything the field
    // refuses or does not allow.
    if (std::optional<std::string> whole = WholeValueOf(rules, taken)) return WholeText(*whole);
    EditState state = WithoutSelection(rules, field);
    if (!rules.input) {
        // Free text: put in at the caret, as in any edit field.
        state.text.insert(static_cast<std::size_t>(state.caret), taken);
        state.caret += static_cast<int>(taken.size());
        return state;
    }
    // As if typed from the caret, the field normalising its text after every character.
    for (char c : taken) {
        state = TypeCharacter(state, c, *rules.input);
        if (rules.normalise) {
            FormatField(state.text, *rules.normalise, true);
            // Normalising can shorten the text, so the caret is pulled back to its end.
            state.caret = std::min(state.caret, static_cast<int>(state.text.size()));
        }
    }
    return state;
}

EditState WithoutSelection(const FieldRules& rules, const EditState& field) {
    const int size = static_cast<int>(field.text.size());
    const int at = std::clamp(field.caret, 0, size);
    // Caret and selection are clamped first: text "abc" with caret 5 and selection 2 gives caret 3
    // and nothing removed.
    const int length = std::clamp(field.selectionLength, 0, size - at);
    EditState state{field.text, at, 0};
    const auto first = static_cast<std::size_t>(at);
    const auto count = static_cast<std::size_t>(length);
    if (!rules.input || rules.input->blank == '\0') {
        state.text.erase(first, count);
        return state;
    }
    // A mask keeps its length: the selected characters become blanks, the separators stay.
    for (std::size_t i = first; i < first + count; ++i) {
        // Separator positions are skipped so the mask keeps its layout; the clamping above keeps i
        // inside the text.
        if (!IsSeparatorPosition(*rules.input, i)) state.text[i] = rules.input->blank;
    }
    if (rules.normalise) FormatField(state.text, *rules.normalise, true);
    return state;
}

std::optional<AddressAndPort> AddressWithPortOf(std::string_view text) {
    const FieldRules addressRules = SpecOf(FieldKind::ServerAddress).Rules();
    text = Trimmed(text, addressRules);
    // The last colon splits the text, so the port is what follows it; both halves must read as
    // whole values, or nothing is returned.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) return std::nullopt;
    std::optional<std::string> address = WholeValueOf(addressRules, text.substr(0, colon));
    std::optional<std::string> port =
        WholeValueOf(SpecOf(FieldKind::ServerPort).Rules(), text.substr(colon + 1));
    if (!address || !port) return std::nullopt;
    return AddressAndPort{std::move(*address), std::move(*port)};
}

EditState WithoutRefused(const FieldRules& rules, const EditState& field) {
    EditState kept;
    for (std::size_t i = 0; i < field.text.size(); ++i) {
        if (rules.refused.Contains(field.text[i])) continue;
        kept.text += field.text[i];
        // The caret counts the kept characters before it: "a-bc" with caret 3 and '-' refused
        // gives "abc" with caret 2.
        if (static_cast<int>(i) < field.caret) ++kept.caret;
    }
    return kept;
}

}  // namespace tkx::edit
