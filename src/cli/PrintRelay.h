// tkx40ctl does its work without Qt, so that a call starts as fast as the work itself allows; only
// printing needs Qt's printing layer. The print command therefore runs in a second program,
// tkx40ctl-print, the same command line with Qt linked in, which tkx40ctl becomes by exec for
// that one command: standard input, output, the environment and the exit code stay the caller's.
#pragma once

#include <optional>
#include <string>

namespace tkx::cli {

// The program the print command is handed to, its path as this tkx40ctl finds it: beside
// tkx40ctl (a build folder), or in the library folder of the installed programs.
std::string PrintProgramPath();

// Hands the whole command line over when `command` runs in the print program: returns only when
// it could not be started (exit code 2, the reason said on stderr; when it is missing, which
// package brings it); nothing when the command is this program's own.
std::optional<int> HandOverToPrintProgram(const std::string& command, char** argv);

}  // namespace tkx::cli
