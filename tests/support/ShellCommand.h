// Runs a program the way the tests of the command line write it: one line of POSIX shell.
#pragma once

#include <string>

namespace tkx::test {

// Runs `command` and gives the program's exit code (-1 when it did not end by itself).
//
// On POSIX the shell runs it. On Windows the line is read here, for the forms the tests use:
// words split at blanks, with '...' and "..." quoting; leading NAME=value words set the
// program's environment; "cat FILE |" before the program and "<FILE" give its standard input
// (/dev/null: none); ">FILE" and "2>FILE" take its output and errors.
int RunShellCommand(const std::string& command);

// Sets a variable of this process's environment, which the programs it starts inherit; an empty
// value removes it.
void SetEnvironment(const std::string& name, const std::string& value);

}  // namespace tkx::test
