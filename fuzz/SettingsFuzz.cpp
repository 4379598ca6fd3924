// libFuzzer target: the settings file over any bytes. What is loaded, saved into the same file and
// loaded again must be the same settings, and a second save must not change the file.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "edit/ProgramSettings.h"
#include "platform/RegistryFile.h"

using namespace tkx;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string before(reinterpret_cast<const char*>(data), size);
    const std::string folder = "/opt/tkx40/";
    platform::RegistryFile file = platform::RegistryFile::Parse(before);
    const edit::TParamWork loaded = edit::LoadSettings(file, folder);
    edit::SaveSettings(loaded, file);
    const std::string saved = file.Text();

    platform::RegistryFile again = platform::RegistryFile::Parse(saved);
    if (!(edit::LoadSettings(again, folder) == loaded)) std::abort();
    edit::SaveSettings(loaded, again);
    if (again.Text() != saved) std::abort();
    return 0;
}
