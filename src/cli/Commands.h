// The commands of tkx40ctl. Each returns its exit code and writes its output and messages to the
// given streams.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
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
    // More about the command, for its --help and its manual page section: paragraphs of plain
    // text separated by empty lines.
    std::string details = {};
};

const std::vector<Command>& Commands();

// The command of that name; nothing when there is none.
const Command* FindCommand(const std::string& name);

// A positional argument of a command, as its synopsis names it: FILE, A, B (configuration files
// that are read; "-" is standard input), TABLE (a CSV table that is read, "-" too), FOLDER, or
// NAME=VALUE... (field assignments, any number).
struct Positional {
    enum What { Input, Table, Folder, Assignments } what;
    std::string name;
};
std::vector<Positional> PositionalArguments(const Command& command);

// Whether the command cannot run without the option: the synopsis names it outside brackets, and
// no other option of its group stands in for it.
bool IsRequired(const Command& command, const OptionSpec& option);

// Whether the option gives the key itself (--key, --key-a, --key-b), which "-" reads from
// standard input.
bool IsKeyOption(const OptionSpec& option);

// The arguments of a command line that read standard input, in the order given: a positional
// input file of "-", a key option of "-" (--key -) and an option naming a file to read
// (Completes::InputFile) as "-". Each is named as a message names it ("FILE", "B", "--key").
std::vector<std::string> StandardInputReaders(const Command& command, const Arguments& args);

// When standard input is named more than once: the message that says so; otherwise nothing.
std::optional<std::string> StandardInputNamedTwice(const Command& command, const Arguments& args);

// Runs the command on its parsed arguments; a command line that names standard input twice is
// refused first.
int RunCommand(const Command& command, const Arguments& args, Streams io);

// The width that help text is wrapped to: the terminal's on standard output, else COLUMNS when it
// is set, else 80.
std::size_t HelpColumns();

// The general usage, wrapped to `columns`: what `tkx40ctl --help` prints.
void PrintUsage(std::ostream& out, std::size_t columns);

// The usage of one command, a line per option: what `tkx40ctl COMMAND --help` prints, wrapped to
// `columns`.
void PrintCommandHelp(const Command& command, std::ostream& out, std::size_t columns);

// Text broken into lines of fewer than `columns` characters (UTF-8 characters counted) at blanks
// outside brackets, so that "[--key KEY]" stays whole; the first line is indented by `first`
// blanks, the others by `rest`. A word longer than the room stands alone. Newlines in `text`
// start new lines (an empty line stays empty).
std::string Wrapped(const std::string& text, std::size_t columns, std::size_t first = 0,
                    std::size_t rest = 0);

// Whether the command reads the key of an encrypted file (and so TKX40_KEY).
bool HasKeyOption(const Command& command);

}  // namespace tkx::cli
