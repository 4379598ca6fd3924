// Windows' C library has no gettext: the catalogue is read by the program itself. The language is
// the first that LANGUAGE names (a list separated by ":", as GNU gettext reads it) or else the
// language of the user's Windows, each tried whole ("ru_RU") and then by its language alone
// ("ru"); English, the language of the sources, needs no catalogue. The system's reasons (the C
// library's texts) stay English.
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "cli/CatalogueFolder.h"
#include "cli/MessageCatalogue.h"
#include "cli/Messages.h"
#include "platform/Console.h"
#include "platform/FileIo.h"
#include "platform/windows/WideText.h"

namespace tkx::cli {
namespace {

// A catalogue is a few tens of KiB; a file much larger is none of ours.
constexpr std::size_t kCatalogueLimit = 4 << 20;

MessageCatalogue& Catalogue() {
    static MessageCatalogue catalogue;
    return catalogue;
}

// "ru-RU" for the user's language of Windows' menus and dialogs; empty when it has no name.
std::string WindowsLanguage() {
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    const LCID user = MAKELCID(::GetUserDefaultUILanguage(), SORT_DEFAULT);
    if (::LCIDToLocaleName(user, name, LOCALE_NAME_MAX_LENGTH, 0) <= 0) return {};
    return platform::windows::Narrow(name);
}

// The languages asked for, most wanted first, in the catalogues' naming ("ru_RU", "ru").
std::vector<std::string> WantedLanguages() {
    std::vector<std::string> asked;
    const std::string list = platform::EnvironmentText("LANGUAGE");
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t end = std::min(list.find(':', start), list.size());
        if (end > start) asked.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    asked.push_back(WindowsLanguage());
    std::vector<std::string> wanted;
    for (std::string language : asked) {
        language = language.substr(0, language.find_first_of(".@"));  // "ru_RU.UTF-8", "sr@latin"
        for (char& c : language) {
            if (c == '-') c = '_';
        }
        if (language.empty()) continue;
        wanted.push_back(language);
        if (const std::size_t region = language.find('_'); region != std::string::npos) {
            wanted.push_back(language.substr(0, region));
        }
    }
    return wanted;
}

}  // namespace

void UseUserLanguage() {
    const std::string folder = CatalogueFolder();
    for (const std::string& language : WantedLanguages()) {
        if (language == "C" || language == "POSIX" || language == "en") return;
        const platform::ReadResult read = platform::ReadWholeFile(
            folder + "/" + language + "/LC_MESSAGES/" + kTextDomain + ".mo", kCatalogueLimit);
        if (!read.ok()) continue;
        Catalogue() = MessageCatalogue::FromBytes(read.data);
        if (!Catalogue().empty()) return;
    }
}

std::string ReasonForScripts(int error) { return std::strerror(error); }

const char* Tr(const char* english) {
    const char* translated = Catalogue().Find(english);
    return translated != nullptr ? translated : english;
}

std::string Tr(const std::string& english) {
    return english.empty() ? english : std::string(Tr(english.c_str()));
}

}  // namespace tkx::cli
