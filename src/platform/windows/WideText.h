// Windows speaks UTF-16; the program keeps UTF-8 texts. Paths are converted at the system call,
// and the system's error codes become the errno values the rest of the program reports.
#pragma once

#include <string>
#include <string_view>

namespace tkx::platform::windows {

std::wstring Wide(std::string_view text);
std::string Narrow(std::wstring_view text);

// A path for the wide calls: "/" as "\".
std::wstring WidePath(std::string_view path);

// The errno value for a GetLastError() code (EIO for codes without one).
int ErrnoOf(unsigned long code);

// Sets errno from GetLastError() and returns -1, for the POSIX-shaped calls.
int FailWithLastError();

}  // namespace tkx::platform::windows
