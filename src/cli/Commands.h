// The commands of tkx40ctl. Each returns its exit code and writes its output and messages to the
// given streams.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "cli/Arguments.h"

namespace tkx::cli {

struct Streams {
    std::ostream& out;
    std::ostream& err;
};

struct Command {
    std::string name;
    std::string synopsis;  // arguments as the help shows them
    std::string summary;
    std::vector<OptionSpec> options;
    int (*run)(const Arguments&, Streams);
    // Paragraphs (separated by an empty line) that the help and the manual page add after the
    // options, for a command that needs more than its summary; empty for most.
    std::string description = {};
};

const std::vector<Command>& Commands();

// The usage of one command, a line per option: what `tkx40ctl COMMAND --help` prints.
void PrintCommandHelp(const Command& command, std::ostream& out);

// Whether the command reads the key of an encrypted file (and so TKX40_KEY).
bool HasKeyOption(const Command& command);

}  // namespace tkx::cli
