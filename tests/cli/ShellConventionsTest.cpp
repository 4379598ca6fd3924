// tkx40ctl keeps the shell's conventions: "-" for standard input and output, `help COMMAND`, help
// wrapped to the terminal, and the help's options as the commands require them.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CliFixture.h"
#include "support/Fixtures.h"
#include "support/Terminal.h"

namespace {

using tkx::test::Cli;
using tkx::test::Outcome;

const char* const kCommands[] = {"dump", "text", "check",     "decrypt",   "encrypt", "id",
                                 "list", "name", "disks",     "to-device", "print",   "fields",
                                 "set",  "diff", "provision", "watch"};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::size_t Characters(const std::string& line) {
    std::size_t n = 0;
    for (const char c : line) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// The longest line of a text, in characters.
std::size_t Widest(const std::string& text) {
    std::size_t widest = 0;
    for (const std::string& line : Lines(text)) widest = std::max(widest, Characters(line));
    return widest;
}

class ShellConventions : public Cli {
protected:
    void SetUp() override {
        Cli::SetUp();
        plain_ = Fixture("sample.ini");
        key_ = Make("key", "ключ 1\n");
        cry_ = dir_ + "/sample.cry";
        ASSERT_EQ(Ctl("encrypt " + plain_ + " --key-file " + key_ + " -o " + cry_).exit, 0);
    }
    std::string plain_;
    std::string key_;
    std::string cry_;
};

// A FILE of "-" is standard input, whatever it holds: an encrypted file is told from a
// configuration text by its first line, as it has no name. Every command gives what it gives for
// the named file; -o - is standard output.
TEST_F(ShellConventions, DashIsStandardInputForEveryInputFile) {
    const std::string keyed = " --key-file " + key_;
    struct Case {
        std::string input;    // the file piped in
        std::string command;  // with FILE where the file goes
        std::string options;
    };
    for (const Case& c : std::vector<Case>{
             {plain_, "dump FILE", ""},
             {cry_, "dump FILE", keyed},
             {plain_, "dump FILE", " --window"},
             {plain_, "text FILE", ""},
             {cry_, "text FILE", keyed + " -o -"},
             {plain_, "check FILE", ""},
             {cry_, "check FILE", keyed},
             {plain_, "id FILE", ""},
             {cry_, "id FILE", ""},
             {cry_, "decrypt FILE", keyed},
             {cry_, "decrypt FILE", keyed + " -o -"},
             {plain_, "name FILE", ""},
             {cry_, "name FILE", keyed},
             {cry_, "diff FILE " + Fixture("sample.ini"), " --key-a-file " + key_},
             {plain_, "diff " + cry_ + " FILE", " --key-a-file " + key_},
             {plain_, "set FILE Phone[1]=+79001112233", " -o -"},
         }) {
        const std::size_t at = c.command.find("FILE");
        const Outcome byName = Ctl(std::string(c.command).replace(at, 4, c.input) + c.options);
        const Outcome byStream = CtlPiped(tkx::test::ReadFile(c.input),
                                          std::string(c.command).replace(at, 4, "-") + c.options);
        const std::string what = c.command + c.options + " < " + c.input;
        EXPECT_EQ(byStream.exit, byName.exit) << what << ": " << byStream.err;
        EXPECT_EQ(byStream.out, byName.out) << what;
        EXPECT_EQ(byStream.err, byName.err) << what;
        EXPECT_NE(byStream.exit, 2) << what;
    }

    // An encrypted configuration written to standard output is the one a file would hold.
    const Outcome encrypted = Ctl("encrypt " + plain_ + keyed + " -o -");
    ASSERT_EQ(encrypted.exit, 0) << encrypted.err;
    const Outcome back = CtlPiped(encrypted.out, "decrypt -" + keyed);
    EXPECT_EQ(back.out, Ctl("decrypt " + cry_ + keyed).out);
    // set keeps the form of the configuration it read from standard input.
    const Outcome changed =
        CtlPiped(tkx::test::ReadFile(cry_), "set - Phone[1]=+79001112233 -o -" + keyed);
    ASSERT_EQ(changed.exit, 0) << changed.err;
    EXPECT_EQ(
        CtlPiped(changed.out, "dump -" + keyed).out,
        Ctl("dump " + Make("set.ini", Ctl("set " + plain_ + " Phone[1]=+79001112233 -o -").out))
            .out);

    // The table of a batch.
    const std::string channelKey = std::string(64, 'A');
    const std::string table = "Identifier,FileKey,ChannelKey\n0123456789AB,k1," + channelKey +
                              "\n0123456789AC,k2," + channelKey + "\n";
    const Outcome batch =
        CtlPiped(table, "provision - --template " + plain_ + " --out " + dir_ + "/batch");
    EXPECT_EQ(batch.exit, 0) << batch.err;
    EXPECT_NE(batch.out.find("2 written"), std::string::npos) << batch.out;
    const Outcome again = Ctl("provision " + Make("t.csv", table) + " --template " + plain_ +
                              " --out " + dir_ + "/batch");
    EXPECT_NE(again.out.find("2 unchanged"), std::string::npos) << again.out;
}

// Standard input is read once, as far as a file of its kind may go; a command line that names it
// twice is refused before anything is read.
TEST_F(ShellConventions, StandardInputIsReadOnceAndBounded) {
    struct Case {
        std::string args;
        std::string input;
        std::string err;
    };
    const std::string sample = tkx::test::ReadFile(plain_);
    const std::string tooLong = std::string(1 << 20, ' ') + sample;
    for (const Case& c : std::vector<Case>{
             {"diff - -", sample,
              "A and B each name standard input (-), which can be read only once"},
             {"dump - --key -", sample, "FILE and --key each name standard input"},
             {"diff - " + cry_ + " --key-b -", sample, "A and --key-b each name standard input"},
             {"provision - --template - --out " + dir_ + "/o", sample,
              "TABLE and --template each name"},
             {"set - Phone[1]=1", sample, "cannot be written in place: give -o OUT"},
             {"dump -", tooLong, "cannot read standard input: larger than 1048576 bytes"},
             {"decrypt - --key-file " + key_, tooLong, "cannot read standard input: larger than"},
             {"dump - --key-file " + dir_ + "/none", tkx::test::ReadFile(cry_),
              "cannot read the key file"},
             {"dump -", "", ""},
         }) {
        const Outcome run = CtlPiped(c.input, c.args);
        if (c.err.empty()) {
            EXPECT_EQ(run.exit, 0) << c.args << ": " << run.err;  // nothing is an empty text
            continue;
        }
        EXPECT_EQ(run.exit, 2) << c.args;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << c.args << ": " << run.err;
        EXPECT_EQ(run.out, "") << c.args;
    }
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/o"));
    // A file named "-" is still reachable as ./-.
    Make("-", sample);
    const Outcome named = CtlFrom("</dev/null", "cd '" + dir_ + "' &&", "id ./-");
    EXPECT_EQ(named.out, Ctl("id " + plain_).out);
}

// `help COMMAND` is `COMMAND --help`; an unknown command is refused as anywhere else.
TEST_F(ShellConventions, HelpCommandIsTheCommandsHelp) {
    for (const char* command : kCommands) {
        const Outcome help = Ctl(std::string("help ") + command);
        EXPECT_EQ(help.exit, 0) << command;
        EXPECT_EQ(help.out, Ctl(std::string(command) + " --help").out) << command;
        EXPECT_EQ(help.out.rfind(std::string("Usage: tkx40ctl ") + command, 0), 0) << help.out;
    }
    const Outcome unknown = Ctl("help frobnicate");
    EXPECT_EQ(unknown.exit, 2);
    EXPECT_EQ(unknown.err, "tkx40ctl: unknown command 'frobnicate' (see tkx40ctl --help)\n");
    EXPECT_EQ(Ctl("help").out, Ctl("--help").out);
}

// Help fits the terminal it is shown on: its width on a terminal, else COLUMNS, else 80.
TEST_F(ShellConventions, HelpIsWrappedToTheTerminal) {
    std::vector<std::string> asks{"--help"};
    for (const char* command : kCommands) asks.push_back(std::string(command) + " --help");
    for (const std::string& ask : asks) {
        const Outcome wide = Ctl(ask);
        EXPECT_LE(Widest(wide.out), 79u) << ask << "\n" << wide.out;
        const Outcome narrow = CtlFrom("</dev/null", "COLUMNS=50", ask);
        EXPECT_LE(Widest(narrow.out), 49u) << ask << "\n" << narrow.out;
        // Only the breaks differ: the words are the same.
        std::istringstream a(wide.out), b(narrow.out);
        std::vector<std::string> wordsA{std::istream_iterator<std::string>(a), {}};
        std::vector<std::string> wordsB{std::istream_iterator<std::string>(b), {}};
        EXPECT_EQ(wordsA, wordsB) << ask;
    }

    // On a terminal its own width counts, not COLUMNS.
    winsize size{};
    size.ws_row = 24;
    size.ws_col = 60;
    int terminal = -1;
    const pid_t pid = ::forkpty(&terminal, nullptr, nullptr, &size);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::setenv("COLUMNS", "200", 1);
        ::execl(TKX40CTL, TKX40CTL, "provision", "--help", nullptr);
        ::_exit(127);
    }
    std::string seen;
    tkx::test::ReadTerminal(terminal, seen);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ::close(terminal);
    std::erase(seen, '\r');
    EXPECT_LE(Widest(seen), 59u) << seen;
    EXPECT_GT(Widest(seen), 50u) << seen;
}

// An option the command cannot run without is called required in its help, and never described
// as a choice; the command without it is a usage error.
TEST_F(ShellConventions, HelpCallsRequiredOptionsRequired) {
    struct Case {
        std::string command;
        std::vector<std::string> required;
        std::string without;  // a command line that leaves them out
    };
    for (const Case& c : std::vector<Case>{
             {"encrypt", {"-o OUT"}, "encrypt " + plain_ + " --key k"},
             {"to-device", {"--disk ROOT"}, "to-device " + plain_},
             {"provision",
              {"--template FILE", "--out FOLDER"},
              "provision " + Make("t.csv", "Phone[1]\n")},
             {"watch", {"--queue FOLDER"}, "watch --once"},
             {"dump", {}, ""},
             {"text", {}, ""},
             {"decrypt", {}, ""},
             {"set", {}, ""},
             {"print", {}, ""},
             {"diff", {}, ""},
         }) {
        const std::string help = Ctl(c.command + " --help").out;
        std::vector<std::string> required;
        for (const std::string& line : Lines(help)) {
            if (line.rfind("  -", 0) != 0 || line.find("(required)") == std::string::npos) continue;
            required.push_back(line.substr(2, line.find("  ", 2) - 2));
            EXPECT_EQ(line.find("instead of"), std::string::npos) << line;
        }
        EXPECT_EQ(required, c.required) << help;
        if (!c.without.empty()) {
            EXPECT_EQ(Ctl(c.without).exit, 2) << c.without;
        }
    }
}

}  // namespace
