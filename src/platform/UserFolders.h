// The user's own folders, as the XDG base directory variables and the home folder name them: one
// place that reads them for the settings file, the default save folder and the write journal.
#pragma once

#include <string>

namespace tkx::platform {

// $HOME; empty when it is not set.
std::string HomeFolder();

// $XDG_CONFIG_HOME when set, else the home folder's ".config".
std::string ConfigHome();

// $XDG_STATE_HOME when it is an absolute path, else the home folder's ".local/state" when that is
// absolute (the base directory rules ignore relative values); empty when there is neither.
std::string StateHome();

}  // namespace tkx::platform
