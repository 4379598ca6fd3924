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

}  // namespace tkx::app
