// The folder of the running program file, and the folder saved configurations go to by default.
#pragma once

#include <string>
#include <string_view>

namespace tkx::platform {

// The folder that holds the running program file, ending in "/"; "./" when it cannot be found.
std::string ProgramFolder();

// The documents folder named by an XDG user-dirs file's text (`XDG_DOCUMENTS_DIR="$HOME/..."` or an
// absolute path), "$HOME" replaced by `home`; empty when the text names none.
std::string DocumentsFolderOf(std::string_view userDirs, const std::string& home);

// The save folder of a user without settings, ending in "/": the program folder while this user
// may write into it (a program run from its build or unpacked folder), otherwise (an installed
// program in a system folder) the user's documents folder when it exists, otherwise the home
// folder.
std::string DefaultSaveFolder(const std::string& programFolder);

}  // namespace tkx::platform
