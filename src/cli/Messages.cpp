/*
 * Binds the text domain to the catalogue folder and looks messages up through gettext, keeping a
 * "C" locale for reasons scripts read.
 */
#include "cli/Messages.h"

#include <libintl.h>
#include <locale.h>
#include <string.h>

#include <clocale>
#include <cstring>
#include <string>

#include "cli/CatalogueFolder.h"

namespace tkx::cli {

void UseUserLanguage() {
    std::setlocale(LC_MESSAGES, "");
    ::bindtextdomain(kTextDomain, CatalogueFolder().c_str());
    ::bind_textdomain_codeset(kTextDomain, "UTF-8");
    // The C library's own messages (strerror) follow the messages' language, in UTF-8 too.
    ::bind_textdomain_codeset("libc", "UTF-8");
}

std::string ReasonForScripts(int error) {
    // The "C" locale is made once and kept; if newlocale fails, strerror answers in the current
    // locale.
    static const locale_t c = ::newlocale(LC_ALL_MASK, "C", locale_t{});
    return c != locale_t{} ? ::strerror_l(error, c) : std::strerror(error);
}

const char* Tr(const char* english) { return ::dgettext(kTextDomain, english); }

std::string Tr(const std::string& english) {
    // An empty text is returned as is, since gettext of the empty string gives the catalogue's
    // header.
    return english.empty() ? english : std::string(Tr(english.c_str()));
}

}  // namespace tkx::cli
