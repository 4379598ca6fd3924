// The command line of tkx40cfg, read before anything needs a display: --help and --version answer
// at once, "--" ends the options, any other argument that looks like an option is refused.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tkx::app {

enum class StartAction { OpenWindow, Help, Version, Usage };

struct StartArguments {
    StartAction action = StartAction::OpenWindow;
    std::vector<std::string> files;  // the arguments the window takes (its start-up file first)
    std::string error;               // for Usage: what was wrong
};

StartArguments ParseStartArguments(const std::vector<std::string>& args);

void PrintStartUsage(std::ostream& out);

// Answers --help, --version and usage errors; returns the exit code, or -1 for the window.
int AnswerWithoutWindow(const StartArguments& start, std::ostream& out, std::ostream& err);

// Whether the program in this folder (ending in "/") is one built in a CMake build folder of the
// source tree (there it lies in src/), rather than an installed one.
bool RunsFromBuildFolder(const std::string& programFolder);

// Says that there is no display to open the window on and how to give it one: a desktop session,
// or a virtual display with the command that starts this program, `./run` of the source tree for
// a program of a build folder.
void PrintNoDisplay(bool fromBuildFolder, std::ostream& err);

}  // namespace tkx::app
