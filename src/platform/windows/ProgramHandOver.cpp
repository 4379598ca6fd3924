#include <windows.h>

#include "platform/ProgramHandOver.h"
#include "platform/windows/WideText.h"

namespace tkx::platform {
namespace {

using windows::ErrnoOf;
using windows::Wide;
using windows::WidePath;

// One argument as the C runtime of the started program reads it back (CommandLineToArgvW's
// rules): in quotes when it holds a blank or a quote or is empty; a quote escaped with a
// backslash, and the backslashes before a quote (or before the closing quote) doubled.
std::wstring Quoted(const std::wstring& arg) {
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

}  // namespace

HandOverResult HandOverTo(const std::string& program, const std::vector<std::string>& args) {
    const std::wstring path = WidePath(program);
    std::wstring line = Quoted(path);
    for (std::size_t i = 1; i < args.size(); ++i) line += L" " + Quoted(Wide(args[i]));
    STARTUPINFOW start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                          &start, &process)) {
        return {ErrnoOf(::GetLastError()), 0};
    }
    ::CloseHandle(process.hThread);
    // Ctrl+C reaches both programs on the console: this one waits for the other's end.
    ::SetConsoleCtrlHandler(nullptr, TRUE);
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 1;
    ::GetExitCodeProcess(process.hProcess, &code);
    ::CloseHandle(process.hProcess);
    return {0, static_cast<int>(code)};
}

bool IsStartableProgram(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesW(WidePath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::string ProgramFileName(const std::string& name) { return name + ".exe"; }

}  // namespace tkx::platform
