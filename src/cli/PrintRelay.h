// tkx40ctl does its work without Qt, so that a call starts as fast as the work itself allows; only
// printing needs Qt's printing layer. The print command therefore runs in a second program,
// tkx40ctl-print, the same command line with Qt linked in, which tkx40ctl becomes by exec for
// that one command (on Windows: runs and waits for): standard input, output, the environment and
// the exit code stay the caller's.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tkx::cli {

// The program the print command is handed to, its path as this tkx40ctl finds it: beside
// tkx40ctl (a build folder), or in the library folder of the installed programs.
std::string PrintProgramPath();

// Hands the whole command line (`args`, the program's name first, UTF-8) over when its command
// runs in the print program. Returns the exit code: 2 when it could not be started (the reason
// said on stderr; when it is missing, which package brings it), else, where the print program runs
// as a child (Windows), its own; nothing when the command is this program's own.
std::optional<int> HandOverToPrintProgram(const std::vector<std::string>& args);

}  // namespace tkx::cli
