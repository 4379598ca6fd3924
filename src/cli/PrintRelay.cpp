/*
 * Hands the print command to a separate print program and reports when that program cannot be
 * started. PrintProgramPath looks for a startable program beside this one first, then falls back
 * to the installed relative path. HandOverToPrintProgram resolves that path and passes the whole
 * argument list to platform::HandOverTo.
 */
#include "cli/PrintRelay.h"

#include <cerrno>
#include <iostream>

#include "cli/ExitCode.h"
#include "cli/Messages.h"
#include "platform/FileIo.h"
#include "platform/ProgramFolder.h"
#include "platform/ProgramHandOver.h"

// Where the installed layout keeps tkx40ctl-print, from tkx40ctl's folder (set by the build from
// the install directories).
#ifndef TKX40_PRINT_PROGRAM_FROM_BIN
#define TKX40_PRINT_PROGRAM_FROM_BIN "../libexec/tkx40/tkx40ctl-print"
#endif
// The package that installs it: a system may have the command line's package alone.
#ifndef TKX40_PRINT_PACKAGE
#define TKX40_PRINT_PACKAGE "tkx40cfg"
#endif

namespace tkx::cli {

std::string PrintProgramPath() {
    const std::string folder = platform::ProgramFolder();
    const std::string beside = folder + platform::ProgramFileName("tkx40ctl-print");
    // The fallback path is returned without checking it, so a missing install shows up later, at
    // hand-over, as ENOENT.
    if (platform::IsStartableProgram(beside)) return beside;
    return folder + TKX40_PRINT_PROGRAM_FROM_BIN;
}

std::optional<int> HandOverToPrintProgram(const std::vector<std::string>& args) {
    // args[0] is the program's name, so {"tkx40ctl","fields"} gives nullopt and the caller runs
    // that command itself.
    if (args.size() < 2 || args[1] != "print") return std::nullopt;
    const std::string program = PrintProgramPath();
    const platform::HandOverResult result = platform::HandOverTo(program, args);
    if (result.error == 0) return result.exitCode;
    const int error = result.error;
    // A missing program means its package is absent, so the message names the package instead of
    // the bare errno text.
    if (error == ENOENT) {
        std::cerr << "tkx40ctl: "
                  << Format(Tr("cannot print: printing comes with the package {1}, which is not "
                               "installed (apt install {1})"),
                            {TKX40_PRINT_PACKAGE})
                  << "\n";
    } else {
        std::cerr << "tkx40ctl: "
                  << Format(Tr("cannot print: {1} cannot be started ({2})"),
                            {program, platform::ErrorText(error)})
                  << "\n";
    }
    // Every start failure, missing or otherwise, returns the same exit code.
    return ExitUsageOrIo;
}

}  // namespace tkx::cli
