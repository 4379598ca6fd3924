// The console of Windows speaks UTF-16: the arguments are read as such (GetCommandLineW) and text
// shown on a console is written as such (WriteConsoleW); redirected, the standard streams take the
// program's bytes unchanged (binary mode: no CR added before LF, no byte taken for the end).
#include "platform/Console.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <streambuf>

#include "platform/windows/WideText.h"

namespace tkx::platform {
namespace {

HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(::_get_osfhandle(fd)); }

bool IsConsoleHandle(HANDLE handle) {
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) != 0;
}

// The bytes of a character that a write split, kept for the next write to the same console.
std::string pending[3];

// The length of the text's longest start that ends on a whole UTF-8 character.
std::size_t WholeCharacters(const std::string& text) {
    std::size_t end = text.size();
    for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        const unsigned char c = static_cast<unsigned char>(text[text.size() - back]);
        if ((c & 0xC0) == 0x80) continue;  // a continuation byte
        const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (length > back) end = text.size() - back;
        break;
    }
    return end;
}

bool WriteToConsole(HANDLE console, int fd, const char* data, std::size_t size) {
    std::string& text = pending[fd];
    text.append(data, size);
    const std::size_t whole = WholeCharacters(text);
    const std::wstring wide = windows::Wide(std::string_view(text).substr(0, whole));
    text.erase(0, whole);
    for (std::size_t done = 0; done < wide.size();) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 8192));
        if (!::WriteConsoleW(console, wide.data() + done, chunk, &written, nullptr) ||
            written == 0) {
            return false;
        }
        done += written;
    }
    return true;
}

// Standard error as the program's messages reach it: through WriteStandard, unbuffered.
class StandardError : public std::streambuf {
protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char byte = traits_type::to_char_type(c);
        return WriteStandard(2, &byte, 1) == 1 ? c : traits_type::eof();
    }
    std::streamsize xsputn(const char* data, std::streamsize size) override {
        return WriteStandard(2, data, static_cast<std::size_t>(size)) < 0 ? 0 : size;
    }
};

// The console's input mode while echo is off, to put back on every way out.
HANDLE echoInput = INVALID_HANDLE_VALUE;
DWORD savedMode = 0;
volatile LONG echoOff = 0;

void RestoreEcho() {
    if (::InterlockedExchange(&echoOff, 0) != 0) ::SetConsoleMode(echoInput, savedMode);
}

// Ctrl+C, Ctrl+Break or the console's closing: echo back on, then the default ending.
BOOL WINAPI RestoreEchoAndEnd(DWORD) {
    RestoreEcho();
    return FALSE;
}

// A window program's stream that its starter did not redirect has no handle (or one that names
// nothing).
bool Unset(int fd) {
    const HANDLE handle = HandleOf(fd);
    return handle == INVALID_HANDLE_VALUE || handle == nullptr ||
           reinterpret_cast<std::intptr_t>(handle) == -2 ||
           ::GetFileType(handle) == FILE_TYPE_UNKNOWN;
}

}  // namespace

void ReachStartingConsole() {
    bool attached = false;
    for (const int fd : {1, 2}) {
        if (!Unset(fd)) continue;
        if (!attached && !::AttachConsole(ATTACH_PARENT_PROCESS)) return;
        attached = true;
        const HANDLE console =
            ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        if (console == INVALID_HANDLE_VALUE) return;
        const int opened = ::_open_osfhandle(reinterpret_cast<std::intptr_t>(console), _O_BINARY);
        if (opened < 0) {
            ::CloseHandle(console);
            return;
        }
        if (opened != fd) {
            ::_dup2(opened, fd);
            ::_close(opened);
        }
    }
}

std::vector<std::string> StartCommandLine(int, char**) {
    for (const int fd : {0, 1, 2}) ::_setmode(fd, _O_BINARY);
    static StandardError errors;
    std::cerr.rdbuf(&errors);
    std::vector<std::string> args;
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide == nullptr) return args;
    for (int i = 1; i < count; ++i) args.push_back(windows::Narrow(wide[i]));
    ::LocalFree(wide);
    return args;
}

// The C runtime's getenv gives the ANSI code page's bytes; the wide environment holds them all.
std::string EnvironmentText(const char* name) {
    const wchar_t* value = ::_wgetenv(windows::Wide(name).c_str());
    return value != nullptr ? windows::Narrow(value) : "";
}

bool IsConsole(int fd) { return IsConsoleHandle(HandleOf(fd)); }

std::size_t ConsoleColumns(int fd) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!::GetConsoleScreenBufferInfo(HandleOf(fd), &info)) return 0;
    return static_cast<std::size_t>(info.srWindow.Right - info.srWindow.Left + 1);
}

std::ptrdiff_t WriteStandard(int fd, const char* data, std::size_t size) {
    const HANDLE handle = HandleOf(fd);
    if ((fd == 1 || fd == 2) && IsConsoleHandle(handle)) {
        if (!WriteToConsole(handle, fd, data, size)) {
            errno = windows::ErrnoOf(::GetLastError());
            return -1;
        }
        return static_cast<std::ptrdiff_t>(size);
    }
    return ::_write(fd, data, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
}

int ReadUnseenLine(const char* question, std::string& line, std::size_t limit) {
    line.clear();
    echoInput = ::GetStdHandle(STD_INPUT_HANDLE);
    if (!::GetConsoleMode(echoInput, &savedMode)) return windows::ErrnoOf(::GetLastError());
    // Echo goes off before the question, so that nothing typed after it shows.
    ::SetConsoleCtrlHandler(RestoreEchoAndEnd, TRUE);
    echoOff = 1;
    const DWORD quiet = (savedMode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT)) | ENABLE_LINE_INPUT |
                        ENABLE_PROCESSED_INPUT;
    if (!::SetConsoleMode(echoInput, quiet)) echoOff = 0;
    WriteStandard(2, question, std::char_traits<char>::length(question));
    std::wstring typed;
    int error = 0;
    for (;;) {
        wchar_t buffer[256];
        DWORD got = 0;
        if (!::ReadConsoleW(echoInput, buffer, 256, &got, nullptr)) {
            error = windows::ErrnoOf(::GetLastError());
            break;
        }
        if (got == 0) break;
        typed.append(buffer, got);
        const std::size_t end = typed.find(L'\n');
        if (end != std::wstring::npos) {
            typed.erase(end);
            break;
        }
        // A line too long is known before its end: the bytes are at least the characters.
        if (typed.size() > limit + 1) break;
    }
    RestoreEcho();
    ::SetConsoleCtrlHandler(RestoreEchoAndEnd, FALSE);
    // The line end typed was not echoed either.
    WriteStandard(2, "\n", 1);
    if (error != 0) return error;
    if (!typed.empty() && typed.back() == L'\r') typed.pop_back();
    line = windows::Narrow(typed);
    if (line.size() > limit) {
        line.clear();
        return -1;
    }
    return 0;
}

}  // namespace tkx::platform
