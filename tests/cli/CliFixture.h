// Runs the built tkx40ctl in a temporary folder of its own and gives its output and exit code.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/Fixtures.h"
#include "support/ShellCommand.h"
#include "support/TempDir.h"

namespace tkx::test {

struct Outcome {
    int exit = -1;
    std::string out;
    std::string err;
};

class Cli : public testing::Test {
protected:
    // The program settings of each test live in its own folder, never the user's; help is
    // wrapped to 80 columns, whatever the shell that runs the tests says.
    void SetUp() override {
        tkx::test::SetEnvironment("XDG_CONFIG_HOME", dir_ + "/settings");
        tkx::test::SetEnvironment("COLUMNS", "");
    }

    // Arguments are passed through the shell: keep them free of single quotes.
    Outcome Ctl(const std::string& args) { return CtlAs("", args); }

    // The same under another command that runs it (setpriv, to drop root's rights).
    Outcome CtlAs(const std::string& runner, const std::string& args) {
        return CtlFrom("</dev/null", runner, args);
    }

    // With these bytes on standard input through a pipe.
    Outcome CtlPiped(const std::string& input, const std::string& args) {
        return CtlFrom("", "cat '" + Make("stdin", input) + "' |", args);
    }

    Outcome CtlFrom(const std::string& input, const std::string& runner, const std::string& args) {
        const std::string out = dir_ + "/stdout";
        const std::string err = dir_ + "/stderr";
        const std::string command = runner + (runner.empty() ? "" : " ") + std::string(TKX40CTL) +
                                    " " + args + " >'" + out + "' 2>'" + err + "' " + input;
        Outcome run;
        run.exit = tkx::test::RunShellCommand(command);
        run.out = tkx::test::ReadFile(out);
        run.err = tkx::test::ReadFile(err);
        return run;
    }

    std::string Fixture(const std::string& name) {
        return std::string(TKX40_FIXTURES) + "/" + name;
    }
    std::string Make(const std::string& name, const std::string& content) {
        const std::string path = dir_ + "/" + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    tkx::test::TempDir temp_;
    const std::string& dir_ = temp_.path();
};

// Encrypted files, made by encrypt from the 55-line text of the sample, in which every slot is
// bound, so that the record read back can be compared whole.
class CliEncrypted : public Cli {
protected:
    void SetUp() override {
        const Outcome text = Ctl("text " + Fixture("sample.ini"));
        ASSERT_EQ(text.exit, 0);
        source_ = Make("source.ini", text.out);
        cry_ = dir_ + "/sample.cry";
        const Outcome made = Ctl("encrypt " + source_ + " --key 'ключ 1' -o " + cry_);
        ASSERT_EQ(made.exit, 0) << made.err;
        ASSERT_EQ(made.out, "");
    }

    std::string source_;
    std::string cry_;
};

}  // namespace tkx::test
