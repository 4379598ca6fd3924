// tkx40ctl where POSIX has its own say: FIFOs and devices, links, file modes and owners, the
// terminal, and bytes of names that are not UTF-8.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/CliFixture.h"
#include "support/Fixtures.h"
#include "support/TempDir.h"
#include "support/Terminal.h"

namespace {

using tkx::test::Cli;
using tkx::test::CliEncrypted;
using tkx::test::Outcome;

// Without settings, list looks into the program's own folder only when that folder is the
// user's; a copy in a folder of another user (as /usr/bin is) lists the home folder instead.
TEST_F(Cli, ListWithoutSettingsLeavesAForeignProgramFolderAlone) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a folder to another user";
    const std::string program = dir_ + "/program";
    ::mkdir(program.c_str(), 0755);
    std::filesystem::copy_file(TKX40CTL, program + "/tkx40ctl");
    Make("program/zz.cry", "TKX40kHz-GPRS\r\n0000000000FEDCBA987654xxxxxxxx");
    Make("home/mine.ini", "gi-0123456789AB\r\n");
    const std::string listed = dir_ + "/listed";
    const auto list = [&] {
        const std::string command = "cd / && env HOME='" + dir_ + "/home' '" + program +
                                    "/tkx40ctl' list >'" + listed + "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0);
        return tkx::test::ReadFile(listed);
    };
    EXPECT_EQ(list(), "+\tFEDC-BA98-7654\tzz.cry\n");  // root's own folder
    ASSERT_EQ(::chown(program.c_str(), 65534, 65534), 0);
    EXPECT_EQ(list(), " \t0123-4567-89AB\tmine.ini\n");
}

TEST_F(Cli, UsageAndInputErrors) {
    struct Case {
        std::string args;
        int exit;
        std::string inErr;
    };
    const std::string sample = Fixture("sample.ini");
    const std::string readOnly = Make("ro.ini", "old");
    ::chmod(readOnly.c_str(), 0444);
    const std::string fifo = dir_ + "/fifo.ini";
    const std::string fifoCry = dir_ + "/fifo.cry";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo(fifoCry.c_str(), 0644), 0);
    const std::string huge = Make("huge.ini", "");
    ASSERT_EQ(::truncate(huge.c_str(), 1 << 30), 0);  // 1 GiB, sparse
    for (const Case& c : std::vector<Case>{
             {"", 2, "Usage"},
             {"frobnicate " + sample, 2, "unknown command"},
             {"dump", 2, "exactly one FILE"},
             {"dump " + sample + " " + sample, 2, "exactly one FILE"},
             {"dump " + sample + " --bogus", 2, "unknown option --bogus"},
             {"dump " + sample + " --validate --window", 2, "exclude"},
             {"text " + sample + " -o", 2, "needs a value"},
             {"dump " + dir_ + "/absent.ini", 2, "No such file"},
             {"dump " + dir_, 2, "not a regular file"},
             {"text " + sample + " -o " + dir_ + "/no/such/folder.ini", 2, "cannot write"},
             {"text " + sample + " -o " + readOnly, 2, "read-only; nothing was written"},
             {"check " + Make("c.CRY", "x"), 2, "give --key KEY"},
             // Input files: never a hang on a FIFO, never an endless read of a device.
             {"dump " + fifo, 2, "not a regular file"},
             {"id " + fifo, 2, "not a regular file"},
             {"dump " + fifoCry + " --key k", 2, "not a regular file"},
             {"id " + fifoCry, 2, "not a regular file"},
             {"id /dev/zero", 2, "not a regular file"},
             {"dump /dev/urandom", 2, "not a regular file"},
             {"dump " + huge, 2, "larger than 1048576 bytes"},
             // Output files: a folder is never written.
             {"text " + sample + " -o " + dir_, 2, "folder or a special file"},
             // Arguments are echoed with the bytes that are not UTF-8 escaped.
             {"\"$(printf 'x\\377y')\"", 2, "unknown command 'x\\377y'"},
             {"dump \"$(printf '\\033[2J\\351.ini')\"", 2, "cannot read \\033[2J\\351.ini"},
         }) {
        const Outcome run = Ctl(c.args);
        EXPECT_EQ(run.exit, c.exit) << c.args;
        EXPECT_NE(run.err.find(c.inErr), std::string::npos) << c.args << ": " << run.err;
        EXPECT_EQ(run.out, "") << c.args;
    }
    EXPECT_EQ(tkx::test::ReadFile(readOnly), "old");
}

// -o and --pdf: a link is followed, a device or FIFO written into, never replaced.
TEST_F(Cli, OutputToSpecialFiles) {
    const std::string sample = Fixture("sample.ini");
    const std::string text = Ctl("text " + sample).out;
    ASSERT_FALSE(text.empty());

    Make("real/out.ini", "old");
    ASSERT_EQ(::symlink("real/out.ini", (dir_ + "/link.ini").c_str()), 0);
    EXPECT_EQ(Ctl("text " + sample + " -o " + dir_ + "/link.ini").exit, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(dir_ + "/link.ini"));
    EXPECT_EQ(tkx::test::ReadFile(dir_ + "/real/out.ini"), text);

    const Outcome toNull = Ctl("text " + sample + " -o /dev/null");
    EXPECT_EQ(toNull.exit, 0) << toNull.err;
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));

    const Outcome toStdout = Ctl("text " + sample + " -o /dev/stdout");
    EXPECT_EQ(toStdout.exit, 0) << toStdout.err;
    EXPECT_EQ(toStdout.out, text);
    EXPECT_TRUE(std::filesystem::is_symlink("/dev/stdout"));
}

// A folder that can be looked at but not read: an error, not an empty list. Names that would
// break the one line per entry are escaped as ls -b does.
TEST_F(Cli, ListOfAnUnreadableFolderAndOfOddNames) {
    const std::string folder = dir_ + "/cfg";
    ::mkdir(folder.c_str(), 0755);
    Make("cfg/a\nb.ini", "");
    Make("cfg/c\\d.ini", "");
    Make("cfg/e\tf.ini", "");
    Make("cfg/\xFF.ini", "");
    const Outcome list = Ctl("list " + folder);
    EXPECT_EQ(list.exit, 0) << list.err;
    EXPECT_EQ(list.out,
              " \t0000-0000-0000\ta\\nb.ini\n"
              " \t0000-0000-0000\tc\\\\d.ini\n"
              " \t0000-0000-0000\te\\tf.ini\n"
              " \t0000-0000-0000\t\\377.ini\n");

    // Root reads any folder: the command then runs as nobody.
    ::chmod(dir_.c_str(), 0711);
    ::chmod(folder.c_str(), 0311);
    const std::string runner =
        ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
    const Outcome unreadable = CtlAs(runner, "list " + folder);
    EXPECT_EQ(unreadable.exit, 2);
    EXPECT_NE(unreadable.err.find("cannot read the folder " + folder + ": Permission denied"),
              std::string::npos)
        << unreadable.err;
    EXPECT_EQ(unreadable.out, "");
    ::chmod(folder.c_str(), 0755);
}

// On a terminal --key - asks, reads the key without echo and puts the terminal back as it was,
// also when the program is interrupted while it waits.
TEST_F(CliEncrypted, KeyFromATerminalIsNotEchoed) {
    for (const bool interrupted : {false, true}) {
        int terminal = -1;
        const pid_t pid = ::forkpty(&terminal, nullptr, nullptr, nullptr);
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::execl(TKX40CTL, TKX40CTL, "dump", cry_.c_str(), "--key", "-", nullptr);
            ::_exit(127);
        }
        std::string seen;
        tkx::test::ReadTerminal(terminal, seen, "Key: ");
        ASSERT_EQ(seen, "Key: ");
        termios mode{};
        ASSERT_EQ(::tcgetattr(terminal, &mode), 0);
        EXPECT_EQ(mode.c_lflag & ECHO, 0u) << "echo off while the key is typed";
        if (interrupted) {
            ::kill(pid, SIGINT);
        } else {
            const std::string key = "ключ 1\n";
            ASSERT_EQ(::write(terminal, key.data(), key.size()), static_cast<ssize_t>(key.size()));
        }
        tkx::test::ReadTerminal(terminal, seen);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_EQ(::tcgetattr(terminal, &mode), 0);
        EXPECT_NE(mode.c_lflag & ECHO, 0u) << "echo back on, interrupted: " << interrupted;
        ::close(terminal);
        EXPECT_EQ(seen.find("ключ"), std::string::npos) << seen;
        if (interrupted) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << seen;
            EXPECT_NE(seen.find("\"slot\": \"Identifier\""), std::string::npos) << seen;
        }
    }
}

// Output that standard output cannot take ends the command with the system's reason.
TEST_F(Cli, AFailedWriteToStandardOutputSaysWhy) {
    for (const std::string& args :
         {"text " + Fixture("sample.ini"), std::string("--help"), std::string("text --help")}) {
        SCOPED_TRACE(args);
        const std::string err = dir_ + "/stderr";
        const int status = std::system(
            (std::string(TKX40CTL) + " " + args + " >/dev/full 2>'" + err + "' </dev/null")
                .c_str());
        EXPECT_EQ(WEXITSTATUS(status), 2);
        EXPECT_EQ(tkx::test::ReadFile(err),
                  "tkx40ctl: cannot write to standard output: No space left on device\n");
    }
}

// A file that will hold keys and that another user made first under the name (in a shared sticky
// folder such as /tmp) is refused: replaced, it would keep that user as its owner, who would read
// the keys. A file without keys keeps its owner as before.
TEST_F(Cli, FilesThatHoldKeysAreNeverHandedToAnotherUser) {
    if (::geteuid() != 0) GTEST_SKIP() << "making another user's file needs root";
    constexpr uid_t kOther = 4242;
    const std::string shared = dir_ + "/shared";
    std::filesystem::create_directories(shared);
    ::chmod(shared.c_str(), 01777);
    const std::string sample = Fixture("sample.ini");
    const std::string cry = dir_ + "/d.cry";
    ASSERT_EQ(Ctl("encrypt " + sample + " --key k -o " + cry).exit, 0);
    const std::string table = Make("t.csv", "Identifier\n000000000001\n");
    struct Case {
        std::string args;  // OUT stands for the file of the other user
        bool refused;
    };
    for (const Case& c : std::vector<Case>{
             {"provision " + table + " --template " + sample + " --out " + dir_ +
                  "/batch --manifest OUT",
              true},
             {"decrypt " + cry + " --key k -o OUT", true},
             {"text " + sample + " -o OUT", true},
             {"set " + sample + " Identifier=000000000002 -o OUT", true},
             {"encrypt " + sample + " --key k -o OUT", false},
         }) {
        SCOPED_TRACE(c.args);
        const std::string out = shared + "/planted";
        std::filesystem::remove(out);
        Make("shared/planted", "");
        ASSERT_EQ(::chown(out.c_str(), kOther, kOther), 0);
        std::string args = c.args;
        args.replace(args.find("OUT"), 3, out);
        const Outcome run = Ctl(args);
        struct stat st {};
        ASSERT_EQ(::stat(out.c_str(), &st), 0);
        if (c.refused) {
            EXPECT_EQ(run.exit, 2);
            EXPECT_NE(
                run.err.find("tkx40ctl: will not write " + out + ": it belongs to another user"),
                std::string::npos)
                << run.err;
            EXPECT_EQ(st.st_size, 0);
        } else {
            EXPECT_EQ(run.exit, 0) << run.err;
            EXPECT_GT(st.st_size, 0);
        }
        EXPECT_EQ(st.st_uid, kOther);
    }
}

}  // namespace
