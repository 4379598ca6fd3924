// The settings of this user of this program, where this system keeps them: the settings file
// (RegistryFile.h) on Linux, the registry key HKEY_CURRENT_USER\Software\Varnex\TKX40G on Windows.
#pragma once

#include "edit/ProgramSettings.h"

namespace tkx::platform {

// The stored settings, with the program's folder and the default save folder of this machine.
edit::TParamWork LoadProgramSettings();

// Every stored setting, keeping what else the store holds. False when it could not be written.
bool StoreProgramSettings(const edit::TParamWork& settings);

}  // namespace tkx::platform
