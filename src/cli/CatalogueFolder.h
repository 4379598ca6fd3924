// Where the catalogues of tkx40ctl's messages are.
#pragma once

#include <string>

namespace tkx::cli {

// share/locale in the program's own folder (an installation on Windows), beside it (bin/ of an
// installation or src/ of the build tree) or beside the folder above it (libexec/tkx40/); a
// program whose installation was moved as a whole finds them there too. Else the installed
// locale folder.
std::string CatalogueFolder();

}  // namespace tkx::cli
