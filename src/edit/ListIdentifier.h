// The device identifier as the configuration list shows it.
#pragma once

#include <string>

namespace tkx::edit {

// The hexadecimal digits of the text, filled with "0" on the right and cut to 12, in groups of
// four joined by "-": "0123-4567-89AB". An empty text gives "0000-0000-0000".
std::string ListIdentifier(std::string text);

}  // namespace tkx::edit
