#include "cli/CatalogueFolder.h"

#include <filesystem>
#include <system_error>

#include "platform/ProgramFolder.h"

namespace tkx::cli {

std::string CatalogueFolder() {
    const std::filesystem::path program(platform::ProgramFolder());
    for (const char* up : {".", "..", "../.."}) {
        const std::filesystem::path folder = program / up / "share" / "locale";
        std::error_code error;
        if (std::filesystem::is_directory(folder, error)) return folder.string();
    }
    return TKX40_LOCALE_DIR;
}

}  // namespace tkx::cli
