/*
 * Finds the folder holding the running program and chooses the default folder for saved files.
 * ProgramFolder asks Windows for the executable's full path, turns backslashes into slashes and
 * keeps everything up to the last slash. DefaultSaveFolder keeps that folder unless IsSystemFolder
 * places it under the Program Files or Windows folders, or MayWriteInto cannot create a probe file
 * there. Otherwise it tries the home folder's Documents, then the home folder, and finally returns
 * the program folder anyway.
 */
#include <windows.h>

#include <cwctype>
#include <vector>

#include "edit/ProgramSettings.h"
#include "platform/FileSystem.h"
#include "platform/ProgramFolder.h"
#include "platform/UserFolders.h"
#include "platform/windows/WideText.h"

namespace tkx::platform {
namespace {

// Slashes are made uniform so that the single rfind('/') in ProgramFolder finds the last
// separator.
std::string WithSlashes(std::string path) {
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    return path;
}

bool IsFolder(const std::string& path) {
    FileStatus st;
    // An empty path is rejected before Stat is ever asked about it.
    return !path.empty() && RealFileSystem().Stat(path, st) == 0 && st.kind == FileKind::Folder;
}

std::wstring Lower(std::wstring text) {
    // Lowercasing both sides makes the prefix test in IsSystemFolder ignore letter case.
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

// Whether a new file can be made in the folder (a folder's read-only attribute says nothing).
bool MayWriteInto(const std::string& folder) {
    // CREATE_NEW fails if a file of this name already exists, so such a file makes the folder
    // count as unwritable. DELETE_ON_CLOSE removes the probe when the handle is closed.
    const std::wstring probe = windows::WidePath(folder) + L"\\.tkx40-probe";
    const HANDLE file =
        ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                      FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    ::CloseHandle(file);
    return true;
}

}  // namespace

// Installed programs live under the Program Files folders and the Windows folder.
bool IsSystemFolder(const std::string& folder) {
    const std::wstring path = Lower(windows::WidePath(edit::WithTrailingSeparator(folder)));
    for (const wchar_t* name : {L"ProgramFiles", L"ProgramFiles(x86)", L"SystemRoot"}) {
        const wchar_t* value = ::_wgetenv(name);
        // Unset or empty variables are skipped, which also keeps back() on the next line from
        // reading an empty string.
        if (!value || !*value) continue;
        std::wstring system = Lower(value);
        // The trailing backslash stops "c:\program files" from matching a sibling such as
        // "c:\program files2\".
        if (system.back() != L'\\') system += L'\\';
        if (path.starts_with(system)) return true;
    }
    return false;
}

std::string ProgramFolder() {
    // GetModuleFileNameW returns the buffer size when the path is cut short. A 300-character path
    // in 260 slots returns 260, so the buffer doubles to 520 and the call is retried.
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        // A failed call yields the relative folder "./".
        if (length == 0) return "./";
        if (length < buffer.size()) {
            const std::string path = WithSlashes(windows::Narrow({buffer.data(), length}));
            // The trailing slash is kept, so "C:/Apps/tkx.exe" gives "C:/Apps/". With no slash at
            // all, npos + 1 is 0 and the result is empty.
            return path.substr(0, path.rfind('/') + 1);
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string DefaultSaveFolder(const std::string& programFolder) {
    if (!IsSystemFolder(programFolder) && MayWriteInto(programFolder)) return programFolder;
    const std::string home = HomeFolder();
    // An empty home leaves documents empty, which IsFolder rejects.
    const std::string documents = home.empty() ? std::string() : home + "/Documents";
    if (IsFolder(documents)) return edit::WithTrailingSeparator(documents);
    if (IsFolder(home)) return edit::WithTrailingSeparator(home);
    return programFolder;
}

}  // namespace tkx::platform
