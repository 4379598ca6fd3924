/*
 * Reads tkx40cfg's command line before any display is needed and answers the cases that need no
 * window. ParseStartArguments goes through the arguments in order and stops at the first help,
 * version or unknown option, so later arguments are never looked at; plain words gather as files.
 * AnswerWithoutWindow turns the result into printed help, version or a usage error with an exit
 * code. RunsFromBuildFolder and PrintNoDisplay together word the message given when no display is
 * found.
 */
#include "app/StartArguments.h"

#include <sys/stat.h>

#include <ostream>

#include "config/Version.h"

namespace tkx::app {

StartArguments ParseStartArguments(const std::vector<std::string>& args) {
    StartArguments start;
    bool optionsEnded = false;
    for (const std::string& arg : args) {
        // "-" alone names a file, as it would for most programs that take files.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            // After "--" every word is a file, even "--help": "tkx40cfg -- --help" opens a file of
            // that name.
            start.files.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            // Files gathered so far are dropped: "a.ini --help" only prints the help.
            return {StartAction::Help, {}, {}};
        } else if (arg == "--version") {
            return {StartAction::Version, {}, {}};
        } else {
            // The whole word goes into the message, so "--bad=1" is reported as it was typed.
            return {StartAction::Usage, {}, "unknown option " + arg};
        }
    }
    return start;
}

void PrintStartUsage(std::ostream& out) {
    out << "Usage: tkx40cfg [--] [FILE]\n"
           "\n"
           "The desktop configurator of the TKX40-GPRS converter. It opens FILE (a configuration\n"
           "text, or an encrypted .cry file after asking for its key), or else config.cry or\n"
           "config.ini of the working folder.\n"
           "\n"
           "  -h, --help   show this help\n"
           "  --version    show the version\n"
           "  --           the next argument is FILE, even when it starts with \"-\"\n"
           "\n"
           "For scripts and batch work without a window: tkx40ctl --help\n";
}

int AnswerWithoutWindow(const StartArguments& start, std::ostream& out, std::ostream& err) {
    switch (start.action) {
        case StartAction::OpenWindow:
            // -1 tells the caller to go on and open the window; 0 means the answer was written,
            // and 2 means a failed write or a usage error.
            return -1;
        case StartAction::Help:
            PrintStartUsage(out);
            // A write that failed shows when the stream is flushed and gives exit code 2.
            return out.flush() ? 0 : 2;
        case StartAction::Version:
            out << "tkx40cfg " << config::kVersion << "\n";
            return out.flush() ? 0 : 2;
        case StartAction::Usage:
            break;
    }
    err << "tkx40cfg: " << start.error << "\n"
        << "Usage: tkx40cfg [--] [FILE] (see tkx40cfg --help; a file whose name starts with \"-\" "
           "goes after --)\n";
    return 2;
}

bool RunsFromBuildFolder(const std::string& programFolder) {
    struct stat st {};
    // programFolder ends in "/", so for "/work/build/src/" this checks
    // "/work/build/CMakeCache.txt", the cache file at the top of a CMake build folder.
    return ::stat((programFolder + "../CMakeCache.txt").c_str(), &st) == 0;
}

void PrintNoDisplay(bool fromBuildFolder, std::ostream& err) {
    err << "tkx40cfg: no graphical display found (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
           "Start it from a desktop session, or on a machine without one run it under a virtual\n"
           "display (Debian package xvfb): "
        << (fromBuildFolder ? "xvfb-run -a ./run (in the source tree)" : "xvfb-run -a tkx40cfg")
        << "\nFor scripts, the command-line companion tkx40ctl needs no display.\n";
}

}  // namespace tkx::app
