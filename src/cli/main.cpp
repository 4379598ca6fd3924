// tkx40ctl: the configurator's command-line companion for scripts and batch work.
#include <cerrno>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/Escape.h"
#include "cli/ExitCode.h"
#include "cli/Messages.h"
#include "cli/StandardOutput.h"
#ifdef TKX40_PRINT_PROGRAM
#include "cli/PrintRelay.h"
#endif
#include "config/Version.h"
#include "platform/Console.h"
#include "platform/FileIo.h"
#include "platform/KeyMemory.h"

namespace {

using tkx::cli::Commands;
using tkx::cli::Format;
using tkx::cli::Tr;

// Standard output flushed; the exit code, having said why it could not be written.
int Flushed(std::ostream& err, const tkx::cli::StandardOutput& output) {
    // cout writes into `output` while Run is active, so a failed flush means the buffered bytes
    // never reached standard output. EIO is reported when `output` recorded no error number.
    if (std::cout.flush()) return tkx::cli::ExitOk;
    err << "tkx40ctl: "
        << Format(Tr("cannot write to standard output: {1}"),
                  {tkx::platform::ErrorText(output.error() != 0 ? output.error() : EIO)})
        << "\n";
    return tkx::cli::ExitUsageOrIo;
}

// Runs the command line; messages go to `err`. Standard output goes through `output`.
int Run(const std::vector<std::string>& args, std::ostream& err,
        const tkx::cli::StandardOutput& output) {
    // With no arguments, the usage text goes to the error stream and the run counts as a usage
    // error.
    if (args.empty()) {
        tkx::cli::PrintUsage(err, tkx::cli::HelpColumns());
        return tkx::cli::ExitUsageOrIo;
    }
    // "help watch" runs again as "watch --help", so it goes through the same command lookup and an
    // unknown name gets the usual error. With more than one word after "help", the next check
    // prints the general usage.
    if (args[0] == "help" && args.size() == 2) return Run({args[1], "--help"}, err, output);
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        tkx::cli::PrintUsage(std::cout, tkx::cli::HelpColumns());
        return Flushed(err, output);
    }
    if (args[0] == "--version") {
        std::cout << "tkx40ctl " << tkx::config::kVersion << "\n";
        return Flushed(err, output);
    }
    // Finds the command by exact name in table order, and the first match is used.
    for (const auto& command : Commands()) {
        if (command.name != args[0]) continue;
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        // Help is checked before parsing, so a help request is answered even when the other
        // arguments would fail to parse.
        if (tkx::cli::AsksForHelp(rest, command.options)) {
            tkx::cli::PrintCommandHelp(command, std::cout, tkx::cli::HelpColumns());
            return Flushed(err, output);
        }
        std::string error;
        auto parsed = tkx::cli::ParseArguments(rest, command.options, error);
        if (!parsed) {
            err << "tkx40ctl: " << error << "\n"
                << Format(Tr("Usage: tkx40ctl {1}\n(see tkx40ctl {2} --help)"),
                          {command.name + (command.synopsis.empty() ? "" : " ") + command.synopsis,
                           command.name})
                << "\n";
            return tkx::cli::ExitUsageOrIo;
        }
        parsed->command = command.name;
        const int code = tkx::cli::RunCommand(command, *parsed, {std::cout, err});
        // A failed flush takes priority over the command's result: a successful command writing to
        // a closed pipe still exits with ExitUsageOrIo.
        const int flushed = Flushed(err, output);
        return flushed != tkx::cli::ExitOk ? flushed : code;
    }
    // Reached only when no table entry matched args[0].
    err << "tkx40ctl: " << Format(Tr("unknown command '{1}' (see tkx40ctl --help)"), {args[0]})
        << "\n";
    return tkx::cli::ExitUsageOrIo;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args = tkx::platform::StartCommandLine(argc, argv);
    tkx::cli::UseUserLanguage();
#ifdef TKX40_PRINT_PROGRAM
    // `args` leaves out the program name, so argv[0] is put back at the front. If the hand-over
    // returns a code, the process ends with it before any other setup.
    std::vector<std::string> commandLine{argc > 0 ? std::string(argv[0]) : std::string()};
    commandLine.insert(commandLine.end(), args.begin(), args.end());
    if (const auto code = tkx::cli::HandOverToPrintProgram(commandLine)) return *code;
#endif
    // Commands hold keys (typed, read or drawn): the process leaves no core dump behind.
    tkx::platform::KeepOutOfCoreDumps();
    // Arguments may hold any bytes: the messages that repeat them are escaped before they reach
    // the terminal.
    std::ostringstream err;
    tkx::cli::StandardOutput output;
    // The previous buffer goes back before `output` is destroyed at the end of main, so cout never
    // points at a dead buffer.
    std::streambuf* const previous = std::cout.rdbuf(&output);
    const int code = Run(args, err, output);
    std::cout.rdbuf(previous);
    // Messages are collected during the run and written once, escaped, after standard output has
    // been restored.
    std::cerr << tkx::cli::EscapedMessage(err.str()) << std::flush;
    return code;
}
