/*
 * Loads and stores the program's settings in one settings file; loading also needs the program
 * folder and the default save folder derived from it.
 */
#include "platform/ProgramSettingsStore.h"

#include "platform/ProgramFolder.h"
#include "platform/RegistryFile.h"

namespace tkx::platform {

edit::TParamWork LoadProgramSettings() {
    const std::string programFolder = ProgramFolder();
    return LoadSettingsFile(SettingsFilePath(), programFolder, DefaultSaveFolder(programFolder));
}

bool StoreProgramSettings(const edit::TParamWork& settings) {
    return StoreSettingsFile(SettingsFilePath(), settings);
}

}  // namespace tkx::platform
