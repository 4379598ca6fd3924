// tkx40ctl: the configurator's command-line companion for scripts and batch work.
#include <cerrno>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/Escape.h"
#include "cli/ExitCode.h"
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

void PrintUsage(std::ostream& out) {
    out << "Usage: tkx40ctl COMMAND [FILE | FOLDER] [OPTIONS]\n"
           "\n"
           "The command-line companion of the TKX40-GPRS configurator: reads, checks and\n"
           "writes device configurations without a window.\n"
           "\n"
           "Commands:\n";
    for (const auto& command : Commands()) {
        out << "  " << command.name << (command.synopsis.empty() ? "" : " ") << command.synopsis
            << "\n"
            << "      " << command.summary << "\n";
    }
    out << "\n"
           "  --help          show this help\n"
           "  --version       show the version\n"
           "  COMMAND --help  show the options of a command\n"
           "\n"
           "A key can also come from --key-file PATH (its first line), from standard input\n"
           "(--key -) or from the environment variable TKX40_KEY, out of sight of ps and the\n"
           "shell history.\n"
           "\n"
           "Exit codes: 0 success; 1 the configuration has a problem (diff: the files differ);\n"
           "2 usage or input/output error; 3, 4, 5 encrypted file: wrong signature, wrong\n"
           "size, wrong key.\n";
}

// Standard output flushed; the exit code, having said why it could not be written.
int Flushed(std::ostream& err, const tkx::cli::StandardOutput& output) {
    if (std::cout.flush()) return tkx::cli::ExitOk;
    err << "tkx40ctl: cannot write to standard output: "
        << tkx::platform::ErrorText(output.error() != 0 ? output.error() : EIO) << "\n";
    return tkx::cli::ExitUsageOrIo;
}

// Runs the command line; messages go to `err`. Standard output goes through `output`.
int Run(const std::vector<std::string>& args, std::ostream& err,
        const tkx::cli::StandardOutput& output) {
    if (args.empty()) {
        PrintUsage(err);
        return tkx::cli::ExitUsageOrIo;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        PrintUsage(std::cout);
        return Flushed(err, output);
    }
    if (args[0] == "--version") {
        std::cout << "tkx40ctl " << tkx::config::kVersion << "\n";
        return Flushed(err, output);
    }
    for (const auto& command : Commands()) {
        if (command.name != args[0]) continue;
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        if (tkx::cli::AsksForHelp(rest, command.options)) {
            tkx::cli::PrintCommandHelp(command, std::cout);
            return Flushed(err, output);
        }
        std::string error;
        auto parsed = tkx::cli::ParseArguments(rest, command.options, error);
        if (!parsed) {
            err << "tkx40ctl: " << error << "\nUsage: tkx40ctl " << command.name
                << (command.synopsis.empty() ? "" : " ") << command.synopsis << "\n(see tkx40ctl "
                << command.name << " --help)\n";
            return tkx::cli::ExitUsageOrIo;
        }
        parsed->command = command.name;
        const int code = command.run(*parsed, {std::cout, err});
        const int flushed = Flushed(err, output);
        return flushed != tkx::cli::ExitOk ? flushed : code;
    }
    err << "tkx40ctl: unknown command '" << args[0] << "' (see tkx40ctl --help)\n";
    return tkx::cli::ExitUsageOrIo;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args = tkx::platform::StartCommandLine(argc, argv);
#ifdef TKX40_PRINT_PROGRAM
    if (argc > 1) {
        if (const auto code = tkx::cli::HandOverToPrintProgram(argv[1], argv)) return *code;
    }
#endif
    // Commands hold keys (typed, read or drawn): the process leaves no core dump behind.
    tkx::platform::KeepOutOfCoreDumps();
    // Arguments may hold any bytes: the messages that repeat them are escaped before they reach
    // the terminal.
    std::ostringstream err;
    tkx::cli::StandardOutput output;
    std::streambuf* const previous = std::cout.rdbuf(&output);
    const int code = Run(args, err, output);
    std::cout.rdbuf(previous);
    std::cerr << tkx::cli::EscapedMessage(err.str()) << std::flush;
    return code;
}
