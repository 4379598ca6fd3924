#include "platform/ProgramSettingsStore.h"

#include "platform/ProgramFolder.h"
#include "platform/windows/RegistryKey.h"

namespace tkx::platform {

// The user's key; while the user has none, the machine's key of an earlier install is read.
edit::TParamWork LoadProgramSettings() {
    const std::string programFolder = ProgramFolder();
    const HKEY root =
        windows::RegistryKey::Exists(HKEY_CURRENT_USER) ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
    return edit::LoadSettings(windows::RegistryKey::ForReading(root), programFolder,
                              DefaultSaveFolder(programFolder));
}

// A user may always write under HKEY_CURRENT_USER.
bool StoreProgramSettings(const edit::TParamWork& settings) {
    windows::RegistryKey key = windows::RegistryKey::ForWriting(HKEY_CURRENT_USER);
    if (!key.ok()) return false;
    edit::SaveSettings(settings, key);
    return key.ok();
}

}  // namespace tkx::platform
