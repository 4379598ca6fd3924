#include "cli/CatalogueFolder.h"

#include <filesystem>
#include <system_error>

#include "platform/PathText.h"
#include "platform/ProgramFolder.h"

namespace tkx::cli {

std::string CatalogueFolder() {
    // Through UTF-8 on every system: Windows would read a plain string in its ANSI code page, and
    // a user's folder often has a name that holds no such character.
    const std::filesystem::path program = platform::PathOf(platform::ProgramFolder());
    for (const char* up : {".", "..", "../.."}) {
        const std::filesystem::path folder = program / up / "share" / "locale";
        std::error_code error;
        if (std::filesystem::is_directory(folder, error)) return platform::TextOf(folder);
    }
    return TKX40_LOCALE_DIR;
}

}  // namespace tkx::cli
