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
            return rules.normalise && rules.normalise->separator != '\0'
                       ? DottedGroups(*rules.normalise, text)
                       : std::nullopt;
    }
    return std::nullopt;
}

EditState PasteIntoField(const FieldRules& rules, const EditState& field, std::string_view pasted) {
    if (std::optional<std::string> whole = WholeValueOf(rules, pasted)) {
        const int end = static_cast<int>(whole->size());
        return {std::move(*whole), end, 0};
    }
    if (!rules.input) {
        // Free text: the paste replaces the selection, as in any edit field.
        const int size = static_cast<int>(field.text.size());
        const int at = std::clamp(field.caret, 0, size);
        const int length = std::clamp(field.selectionLength, 0, size - at);
        std::string text = field.text;
        text.replace(static_cast<std::size_t>(at), static_cast<std::size_t>(length), pasted);
        return WithoutRefused(rules, {text, at + static_cast<int>(pasted.size()), 0});
    }
    // As if typed, the field normalising its text after every character.
    EditState state = field;
    for (char c : pasted) {
        if (c == kBackspace) continue;  // a pasted text holds no keys
        state = TypeCharacter(state, c, *rules.input);
        if (rules.normalise) {
            FormatField(state.text, *rules.normalise, true);
            state.caret = std::min(state.caret, static_cast<int>(state.text.size()));
        }
    }
    return state;
}

EditState WithoutRefused(const FieldRules& rules, const EditState& field) {
    EditState kept;
    for (std::size_t i = 0; i < field.text.size(); ++i) {
        if (rules.refused.Contains(field.text[i])) continue;
        kept.text += field.text[i];
        if (static_cast<int>(i) < field.caret) ++kept.caret;
    }
    return kept;
}

}  // namespace tkx::edit
