// The drive letters of this machine and their kinds, as one short text that changes when a drive
// comes or goes: a cheap check (no drive is touched) for where no device-change message comes.
#pragma once

#include <string>

namespace tkx::platform::windows {

std::string DriveSet();

}  // namespace tkx::platform::windows
