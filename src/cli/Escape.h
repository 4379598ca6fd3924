// Bytes made safe to print: file names one per line as `ls -b` prints them, and messages on
// standard error whose arguments may hold any bytes.
#pragma once

#include <string>
#include <string_view>

namespace tkx::cli {

// A file name on one line: a backslash doubled, the control characters as \a \b \t \n \v \f \r
// or \ooo, and bytes that are not UTF-8 as \ooo (three octal digits), as `ls -b` writes them.
std::string EscapedFileName(std::string_view name);

// A message: UTF-8 text, newlines and TABs pass; other control characters and bytes that are not
// UTF-8 become \ooo, so that a raw argument can neither garble nor steer the terminal.
std::string EscapedMessage(std::string_view text);

}  // namespace tkx::cli
