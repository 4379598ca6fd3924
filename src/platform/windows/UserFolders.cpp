// The user's folders as Windows names them: the profile, the roaming and the local application
// data folders, with "/" for "\" as the rest of the program writes paths.
#include "platform/UserFolders.h"

#include <cstdlib>

#include "platform/windows/WideText.h"

namespace tkx::platform {
namespace {

std::string Environment(const wchar_t* name) {
    const wchar_t* value = ::_wgetenv(name);
    std::string text = value ? windows::Narrow(value) : std::string();
    for (char& c : text) {
        if (c == '\\') c = '/';
    }
    return text;
}

}  // namespace

std::string HomeFolder() { return Environment(L"USERPROFILE"); }

std::string ConfigHome() { return Environment(L"APPDATA"); }

// The journal goes to %LOCALAPPDATA%\Varnex\.
std::string StateHome() { return Environment(L"LOCALAPPDATA"); }

}  // namespace tkx::platform
