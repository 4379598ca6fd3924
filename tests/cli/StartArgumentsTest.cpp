// tkx40cfg's command line: answered before anything needs a display.
#include "app/StartArguments.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "support/Fixtures.h"
#include "support/TempDir.h"

namespace tkx::app {
namespace {

// Each case pairs an argument list with the action and files the parser must give: words after
// "--" are files even when they start with a dash, so {"a.ini", "--", "--version"} opens a window
// on both, while a dash word before it that is not a known option gives Usage with no files, and
// -h after a file still gives Help.
TEST(StartArguments, OptionsEndAtTwoDashesAndOthersAreRefused) {
    struct Case {
        std::vector<std::string> args;
        StartAction action;
        std::vector<std::string> files;
    };
    for (const Case& c : std::vector<Case>{
             {{}, StartAction::OpenWindow, {}},
             {{"a.ini"}, StartAction::OpenWindow, {"a.ini"}},
             {{"--", "-a.ini"}, StartAction::OpenWindow, {"-a.ini"}},
             {{"--", "--help"}, StartAction::OpenWindow, {"--help"}},
             {{"-"}, StartAction::OpenWindow, {"-"}},
             {{"--help"}, StartAction::Help, {}},
             {{"a.ini", "-h"}, StartAction::Help, {}},
             {{"--version"}, StartAction::Version, {}},
             {{"-a.ini"}, StartAction::Usage, {}},
             {{"--style=fusion"}, StartAction::Usage, {}},
             {{"a.ini", "--", "--version"}, StartAction::OpenWindow, {"a.ini", "--version"}},
         }) {
        // Only action and files are compared here; the error text of a refusal is checked once,
        // below.
        const StartArguments start = ParseStartArguments(c.args);
        EXPECT_EQ(start.action, c.action) << testing::PrintToString(c.args);
        EXPECT_EQ(start.files, c.files) << testing::PrintToString(c.args);
    }
    // The error names the option exactly as it was given.
    EXPECT_EQ(ParseStartArguments({"-x"}).error, "unknown option -x");
}

// exit stays -1 when the program did not end by exiting, for example on a signal.
struct Outcome {
    int exit = -1;
    std::string out;
    std::string err;
};

// The program itself (the build's, or another copy of it), with no display of any kind in its
// environment.
Outcome WithoutDisplay(const std::string& args, const std::string& program = TKX40CFG) {
    // The captured streams live in a temporary folder and are read back before it goes out of
    // scope.
    const test::TempDir temp;
    const std::string out = temp / "stdout";
    const std::string err = temp / "stderr";
    // The arguments go through the shell unquoted, so "-- -a.ini" reaches the program as two
    // words; stdin comes from /dev/null so nothing waits on a terminal.
    const std::string line = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + program +
                             " " + args + " >'" + out + "' 2>'" + err + "' </dev/null";
    const int status = std::system(line.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, test::ReadFile(out), test::ReadFile(err)};
}

// Help and version must answer with exit 0 and an empty stderr even though no display variable is
// set.
TEST(StartArguments, HelpAndVersionNeedNoDisplay) {
    for (const char* help : {"--help", "-h"}) {
        const Outcome run = WithoutDisplay(help);
        EXPECT_EQ(run.exit, 0) << run.err;
        EXPECT_EQ(run.out.rfind("Usage: tkx40cfg [--] [FILE]\n", 0), 0) << run.out;
        EXPECT_EQ(run.err, "");
    }
    const Outcome version = WithoutDisplay("--version");
    EXPECT_EQ(version.exit, 0);
    EXPECT_EQ(version.out, "tkx40cfg 4.2.4.0\n");

    const Outcome unknown = WithoutDisplay("-reverse");
    EXPECT_EQ(unknown.exit, 2);
    EXPECT_EQ(unknown.out, "");
    EXPECT_NE(unknown.err.find("tkx40cfg: unknown option -reverse\n"), std::string::npos);
    EXPECT_NE(unknown.err.find("tkx40cfg --help"), std::string::npos);

    // A file after "--" passes the parser, so this run is the one that reaches the display check
    // and fails there with 2.
    const Outcome noDisplay = WithoutDisplay("-- -a.ini");
    EXPECT_EQ(noDisplay.exit, 2);
    EXPECT_NE(noDisplay.err.find("no graphical display"), std::string::npos) << noDisplay.err;
}

// Without a display it says what is missing, and gives the command that starts it under a virtual
// display: the source tree's ./run only to a program of a build folder.
TEST(StartArguments, NoDisplayHintFitsWhereItRunsFrom) {
    const std::string missing =
        "tkx40cfg: no graphical display found (neither DISPLAY nor WAYLAND_DISPLAY is set).\n";
    // No arguments: the program should try to open a window and stop at the missing display.
    const Outcome built = WithoutDisplay("");
    EXPECT_EQ(built.exit, 2);
    EXPECT_EQ(built.err.rfind(missing, 0), 0) << built.err;
    EXPECT_NE(built.err.find("xvfb-run -a ./run (in the source tree)\n"), std::string::npos)
        << built.err;

    const test::TempDir installed;
    const std::string program = installed / "tkx40cfg";
    // A copy outside the build folder must leave out the source tree's ./run and name the program
    // plainly.
    ASSERT_EQ(std::system(("cp " + std::string(TKX40CFG) + " " + program).c_str()), 0);
    const Outcome copy = WithoutDisplay("", program);
    EXPECT_EQ(copy.exit, 2);
    EXPECT_EQ(copy.err.rfind(missing, 0), 0) << copy.err;
    EXPECT_NE(copy.err.find("xvfb-run -a tkx40cfg\n"), std::string::npos) << copy.err;
    EXPECT_EQ(copy.err.find("./run"), std::string::npos) << copy.err;
}

}  // namespace
}  // namespace tkx::app
