#include "cli/Messages.h"

#include <libintl.h>
#include <locale.h>
#include <string.h>

#include <clocale>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/ProgramFolder.h"

namespace tkx::cli {

namespace {

// The catalogues that belong to this program file: share/locale beside its folder (bin/ of an
// installation or src/ of the build tree) or beside the folder above it (libexec/tkx40/). A
// program whose installation was moved as a whole finds them there too.
std::string CatalogueFolder() {
    const std::filesystem::path program(platform::ProgramFolder());
    for (const char* up : {"..", "../.."}) {
        const std::filesystem::path folder = program / up / "share" / "locale";
        std::error_code error;
        if (std::filesystem::is_directory(folder, error)) return folder.string();
    }
    return TKX40_LOCALE_DIR;
}

}  // namespace

void UseUserLanguage() {
    std::setlocale(LC_MESSAGES, "");
    ::bindtextdomain(kTextDomain, CatalogueFolder().c_str());
    ::bind_textdomain_codeset(kTextDomain, "UTF-8");
    // The C library's own messages (strerror) follow the messages' language, in UTF-8 too.
    ::bind_textdomain_codeset("libc", "UTF-8");
}

std::string ReasonForScripts(int error) {
    static const locale_t c = ::newlocale(LC_ALL_MASK, "C", locale_t{});
    return c != locale_t{} ? ::strerror_l(error, c) : std::strerror(error);
}

const char* Tr(const char* english) { return ::dgettext(kTextDomain, english); }

std::string Tr(const std::string& english) {
    return english.empty() ? english : std::string(Tr(english.c_str()));
}

}  // namespace tkx::cli
