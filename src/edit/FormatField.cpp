/*
 * Normalises masked-field text by filtering, padding and grouping it, and reads a decimal number
 * from text without overflowing.
 */
#include "edit/FormatField.h"

#include <cstdint>
#include <cstdlib>
#include <limits>

namespace tkx::edit {

bool FormatField(std::string& text, const FormatRule& rule, bool grouped) {
    std::string kept;
    for (char c : text) {
        if (rule.allowed.Contains(c)) kept += c;
    }
    const std::size_t width = static_cast<std::size_t>(std::abs(rule.width));
    if (kept.size() < width) {
        const std::string padding(width - kept.size(), rule.pad);
        // Width -3, pad '0': "7" becomes "007"; width 3 gives "700".
        kept = rule.width > 0 ? kept + padding : padding + kept;
    }
    if (!grouped) {
        text = std::move(kept);
        return false;
    }
    std::string grouped_text;
    // Padding made kept at least width long, so only its first width characters are read; width
    // 12, group 4, '-' turns "0123456789AB" into "0123-4567-89AB".
    for (std::size_t pos = 1; pos <= width; ++pos) {
        grouped_text += kept[pos - 1];
        const bool groupEnds =
            rule.groupLength > 0 && pos % static_cast<std::size_t>(rule.groupLength) == 0;
        if (groupEnds && pos < width && rule.separator != '\0') grouped_text += rule.separator;
    }
    const bool changed = grouped_text != text;
    text = std::move(grouped_text);
    return changed;
}

int DecimalReading(std::string_view text) {
    std::size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
        negative = text[pos] == '-';
        ++pos;
    }
    std::int64_t value = 0;
    constexpr std::int64_t kLimit = std::numeric_limits<int>::max();
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
        value = value * 10 + (text[pos] - '0');
        // Capping at each step keeps the 64-bit value from overflowing; a minus sign then gives
        // -2147483647, never the lowest int.
        if (value > kLimit) value = kLimit;
    }
    return static_cast<int>(negative ? -value : value);
}

}  // namespace tkx::edit
