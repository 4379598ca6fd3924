#include "edit/ListIdentifier.h"

#include "edit/CharSet.h"

namespace tkx::edit {

// The masked field's rule for the identifier ({HexDigits(), '-', '0', 4, 12}, grouped), written
// out: the list shows one for every file of a folder.
std::string ListIdentifier(std::string text) {
    const CharSet& hex = HexDigits();
    std::string shown = "0000-0000-0000";
    std::size_t kept = 0;
    for (const char c : text) {
        if (!hex.Contains(c)) continue;
        shown[kept + kept / 4] = c;  // a "-" after every four digits
        if (++kept == 12) break;
    }
    return shown;
}

}  // namespace tkx::edit
