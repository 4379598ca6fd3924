// A set of single-byte characters, for the character rules of the fields.
#pragma once

#include <bitset>
#include <string_view>

namespace tkx::edit {

class CharSet {
public:
    constexpr CharSet() = default;

    // Characters listed one by one; "a-z" spans a range.
    static CharSet Of(std::string_view spec) {
        CharSet set;
        for (std::size_t i = 0; i < spec.size(); ++i) {
            if (i + 2 < spec.size() && spec[i + 1] == '-') {
                for (int c = static_cast<unsigned char>(spec[i]);
                     c <= static_cast<unsigned char>(spec[i + 2]); ++c) {
                    set.bits_.set(c);
                }
                i += 2;
            } else {
                set.bits_.set(static_cast<unsigned char>(spec[i]));
            }
        }
        return set;
    }

    bool Contains(char c) const { return bits_.test(static_cast<unsigned char>(c)); }

private:
    std::bitset<256> bits_;
};

inline const CharSet& Digits() {
    static const CharSet set = CharSet::Of("0-9");
    return set;
}

inline const CharSet& HexDigits() {
    static const CharSet set = CharSet::Of("0-9A-Fa-f");
    return set;
}

}  // namespace tkx::edit
