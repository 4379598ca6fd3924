// The folder of the running program file.
#pragma once

#include <string>

namespace tkx::platform {

// The folder that holds the running program file, ending in "/"; "./" when it cannot be found.
std::string ProgramFolder();

}  // namespace tkx::platform
