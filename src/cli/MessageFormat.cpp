/*
 * Replaces {1} to {9} in a pattern with the arguments in one pass over the pattern.
 */
#include "cli/Messages.h"

namespace tkx::cli {

std::string Format(std::string_view pattern, std::initializer_list<std::string_view> arguments) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // A placeholder is a single digit between braces; one past the arguments, as {3} with two,
        // stays as written, and inserted text is never scanned again.
        if (c == '{' && i + 2 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9' &&
            pattern[i + 2] == '}') {
            const std::size_t n = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (n < arguments.size()) {
                out += *(arguments.begin() + n);
                i += 2;
                continue;
            }
        }
        out += c;
    }
    return out;
}

}  // namespace tkx::cli
