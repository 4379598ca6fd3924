// The command line's console: its arguments in UTF-8, standard output and error taking the
// program's bytes (UTF-8 text shown as such on a console), and a line typed without echo.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tkx::platform {

// Readies the standard streams for the program's bytes and gives its arguments, the program's
// name left out, in UTF-8. Called once, first thing in main.
std::vector<std::string> StartCommandLine(int argc, char** argv);

// For a program without a console of its own (the window program on Windows): standard output
// and error that its starter left unset go to the console of the process that started it, if
// that has one, so that --help and its like answer where they were asked. Streams the starter
// redirected are kept. Nothing to do where every program has its terminal's streams (POSIX).
void ReachStartingConsole();

// Whether the descriptor (0, 1 or 2) is a terminal or console a person types at or reads.
bool IsConsole(int fd);

// The width in columns of the terminal or console that `fd` shows on; 0 when it is none.
std::size_t ConsoleColumns(int fd);

// Writes to standard output (1) or standard error (2): the count written, or -1 and errno. On a
// console the UTF-8 text shows as text; elsewhere the bytes go as they are.
std::ptrdiff_t WriteStandard(int fd, const char* data, std::size_t size);

// The value of an environment variable in UTF-8; empty when it is not set.
std::string EnvironmentText(const char* name);

// One line from `fd`, read a byte at a time so that nothing after it is taken from a shared
// input; the line end (LF or CR LF) is not part of it. Returns 0, an errno, or -1 when the line
// is longer than `limit` bytes.
int ReadLine(int fd, std::string& line, std::size_t limit);

// One line typed at the console that is standard input, not echoed: `question` shows on standard
// error once echo is off, and echo comes back on every way out (Ctrl+C included). As ReadLine.
int ReadUnseenLine(const char* question, std::string& line, std::size_t limit);

}  // namespace tkx::platform
