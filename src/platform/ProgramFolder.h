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

// Whether a program folder is one of the system's (under /usr, /bin, /sbin or /opt, where installed
// programs live) or belongs to another user: no place for this user's configurations, even when
// this user may write into it (root may write anywhere).
bool IsSystemFolder(const std::string& folder);

// The save folder of a user without settings, ending in "/": the program folder while it is this
// user's own and this user may write into it (a program run from its build or unpacked folder),
// otherwise (an installed program) the user's documents folder when it exists, otherwise the home
// folder.
std::string DefaultSaveFolder(const std::string& programFolder);

}  // namespace tkx::platform
