#include "edit/ListIdentifier.h"

#include "edit/FormatField.h"

namespace tkx::edit {

std::string ListIdentifier(std::string text) {
    FormatField(text, {HexDigits(), '-', '0', 4, 12}, true);
    return text;
}

}  // namespace tkx::edit
