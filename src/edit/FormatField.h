// The normalising rule of the masked fields: filter a text to a character set, pad it to a width
// and group it with a separator.
#pragma once

#include <string>

#include "edit/CharSet.h"

namespace tkx::edit {

struct FormatRule {
    CharSet allowed;
    char separator = '\0';  // '\0': none
    char pad = '0';
    int groupLength = 1;  // positive
    int width = 0;        // positive: pad on the right; zero or negative: pad on the left
};

// Grouped: the text becomes the first |width| characters grouped by the separator, and the result
// tells whether that changed the text. Not grouped: the text becomes the padded characters, however
// long, and the result is false.
bool FormatField(std::string& text, const FormatRule& rule, bool grouped);

// The decimal reading of a text: an optional "-" or "+", then digits up to the first non-digit;
// no digits read as 0. Saturates instead of overflowing.
int DecimalReading(std::string_view text);

}  // namespace tkx::edit
