// MoveFileExW without MOVEFILE_REPLACE_EXISTING never replaces a file, and with
// MOVEFILE_COPY_ALLOWED it copies across volumes and removes the original only after the copy.
#include "platform/MoveFile.h"

#include <windows.h>

#include "platform/CandidateNames.h"
#include "platform/windows/WideText.h"

namespace tkx::platform {
namespace {

std::string BaseNameOf(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

MoveResult MoveIntoFolder(const std::string& path, const std::string& folder) {
    const std::string name = BaseNameOf(path);
    const std::wstring from = windows::WidePath(path);
    for (int n = 1; n <= kMostCandidateNames; ++n) {
        const std::string target = folder + "/" + CandidateName(name, n);
        if (::MoveFileExW(from.c_str(), windows::WidePath(target).c_str(),
                          MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH)) {
            return {true, target, 0, false};
        }
        const DWORD code = ::GetLastError();
        if (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS) continue;
        return {false, {}, windows::ErrnoOf(code), false};
    }
    return {false, {}, EEXIST, false};
}

}  // namespace tkx::platform
