// Runs the built tkx40ctl and checks its output and exit codes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/Fixtures.h"
#include "support/TempDir.h"

namespace {

struct Outcome {
    int exit = -1;
    std::string out;
    std::string err;
};

class Cli : public testing::Test {
protected:
    // Arguments are passed through the shell: keep them free of single quotes.
    Outcome Ctl(const std::string& args) {
        const std::string out = dir_ + "/stdout";
        const std::string err = dir_ + "/stderr";
        const std::string command =
            std::string(TKX40CTL) + " " + args + " >'" + out + "' 2>'" + err + "' </dev/null";
        const int status = std::system(command.c_str());
        Outcome run;
        run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = tkx::test::ReadFile(out);
        run.err = tkx::test::ReadFile(err);
        return run;
    }

    std::string Fixture(const std::string& name) {
        return std::string(TKX40_FIXTURES) + "/" + name;
    }
    std::string Make(const std::string& name, const std::string& content) {
        const std::string path = dir_ + "/" + name;
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    tkx::test::TempDir temp_;
    const std::string& dir_ = temp_.path();
};

TEST_F(Cli, TextOfAnEmptyFileIsTheReferenceText) {
    const std::string reference = tkx::test::ReadFixture("reset-all-bound.ini");
    const Outcome run = Ctl("text " + Make("empty.ini", ""));
    EXPECT_EQ(run.exit, 0);
    EXPECT_EQ(run.out, reference);

    const std::string out = dir_ + "/out.ini";
    EXPECT_EQ(Ctl("text " + Make("e.ini", "") + " -o " + out).exit, 0);
    EXPECT_EQ(tkx::test::ReadFile(out), reference);
}

TEST_F(Cli, TextIsStableOverItsOwnOutput) {
    const Outcome first = Ctl("text " + Fixture("sample.ini"));
    ASSERT_EQ(first.exit, 0);
    const Outcome second = Ctl("text " + Make("again.ini", first.out));
    EXPECT_EQ(second.out, first.out);
    EXPECT_NE(first.out.find("gs1-192,168,001,010.00080"), std::string::npos);
    EXPECT_NE(first.out.find("gl1-\xd2\xe5\xf1\xf2"), std::string::npos);  // "Тест"
}

TEST_F(Cli, DumpShowsEverySlotAsJson) {
    const Outcome run = Ctl("dump " + Fixture("sample.ini"));
    ASSERT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, 2), "[\n");
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 28);
    for (
        const char* line : {
            R"({"slot": "FileRead", "key": "fe", "command": 0, "index": 0, "value1": 0, "value2": 0, "text1": "", "text2": ""},)",
            R"({"slot": "FileKey[1]", "key": "ks", "command": 2, "index": 1, "value1": 0, "value2": 0, "text1": "AB12-CD34-EF56", "text2": ""},)",
            R"({"slot": "Login[1]", "key": "gl", "command": 11, "index": 1, "value1": 0, "value2": 0, "text1": "Тест", "text2": ""},)",
            R"({"slot": "Password[1]", "key": "gp", "command": 12, "index": 1, "value1": 0, "value2": 0, "text1": "p\"w\\", "text2": ""},)",
            R"({"slot": "DutyPeriods", "key": "gd", "command": 13, "index": 0, "value1": 600, "value2": 60, "text1": "", "text2": ""},)",
            R"({"slot": "Server[3]", "key": "gs", "command": 0, "index": 0, "value1": 0, "value2": 0, "text1": "", "text2": ""})",
        }) {
        EXPECT_NE(run.out.find(std::string("  ") + line + "\n"), std::string::npos) << line;
    }
}

TEST_F(Cli, DumpValidateCorrectsSilently) {
    const std::string file = Make("bad.ini", "gs1-999,000,000,000.00080\r\n\x01\"\r\n");
    EXPECT_NE(Ctl("dump " + file).out.find(R"("text1": "999,000,000,000")"), std::string::npos);
    const Outcome run = Ctl("dump " + file + " --validate");
    EXPECT_EQ(run.exit, 0);
    EXPECT_NE(run.out.find(R"("text1": "000,000,000,000")"), std::string::npos);
    EXPECT_NE(
        run.out.find(
            R"("slot": "DutyPeriods", "key": "gd", "command": 0, "index": 0, "value1": 30, "value2": 90)"),
        std::string::npos);
}

TEST_F(Cli, CheckPrintsEachWindowAndFails) {
    const Outcome run = Ctl("check " + Fixture("problems.ini"));
    EXPECT_EQ(run.exit, 1);
    EXPECT_EQ(run.out,
              "Недопустимый номер порта сервера\nдля приема сообщений.\n"
              "Номер порта должен принимать значение\nв диапазоне 1..65535\n"
              "(значение \"по-умолчанию\" - 10001)\n\n"
              "Не заданы команды для выполнения контроля баланса\n"
              "При установленном ненулевом периоде контроля\nбаланса должна быть задана команда,\n"
              "соответствующая GSM-оператору\n\n");

    const Outcome clean = Ctl("check " + Fixture("sample.ini"));
    EXPECT_EQ(clean.exit, 0);
    EXPECT_EQ(clean.out, "");

    const Outcome noKey = Ctl("check " + Make("nokey.ini", "gd-030.090\r\ngt-05.05\r\n"));
    EXPECT_EQ(noKey.exit, 1);
    EXPECT_EQ(noKey.out,
              "Не задан ключ шифрования файла конфигурации\n"
              "Для защиты информации в приборе следует задать ключ шифрования\n\n");
}

TEST_F(Cli, WindowPathGoesThroughTheFields) {
    const std::string file = Make("w.ini", "ga1-a,b\r\ngi-12ab\r\ngd-005.090\r\n");
    const Outcome dump = Ctl("dump " + file + " --window");
    ASSERT_EQ(dump.exit, 0) << dump.err;
    for (
        const char* part :
        {R"("slot": "Apn[1]", "key": "ga", "command": 10, "index": 1, "value1": 0, "value2": 0, "text1": "a.b")",
         R"("slot": "Identifier", "key": "gi", "command": 8, "index": 0, "value1": 0, "value2": 0, "text1": "12ab00000000")",
         R"("slot": "SmsPassword", "key": "!!", "command": 3, "index": 0, "value1": 0, "value2": 0, "text1": "00000")",
         R"("slot": "DutyPeriods", "key": "gd", "command": 13, "index": 0, "value1": 30, "value2": 90)"}) {
        EXPECT_NE(dump.out.find(part), std::string::npos) << part << "\n" << dump.out;
    }
    const Outcome text = Ctl("text " + file + " --window");
    EXPECT_NE(text.out.find("!!-00000"), std::string::npos);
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
    for (const Case& c : std::vector<Case>{
             {"", 2, "Usage"},
             {"frobnicate " + sample, 2, "unknown command"},
             {"dump", 2, "exactly one FILE"},
             {"dump " + sample + " " + sample, 2, "exactly one FILE"},
             {"dump " + sample + " --bogus", 2, "unknown option --bogus"},
             {"dump " + sample + " --validate --window", 2, "exclude"},
             {"text " + sample + " -o", 2, "needs a value"},
             {"dump " + dir_ + "/absent.ini", 2, "No such file"},
             {"dump " + dir_, 2, "Is a directory"},
             {"text " + sample + " -o " + dir_ + "/no/such/folder.ini", 2, "cannot write"},
             {"text " + sample + " -o " + readOnly, 2, "read-only; nothing was written"},
             {"check " + Make("c.CRY", "x"), 2, "not supported yet"},
         }) {
        const Outcome run = Ctl(c.args);
        EXPECT_EQ(run.exit, c.exit) << c.args;
        EXPECT_NE(run.err.find(c.inErr), std::string::npos) << c.args << ": " << run.err;
        EXPECT_EQ(run.out, "") << c.args;
    }
    EXPECT_EQ(tkx::test::ReadFile(readOnly), "old");
}

TEST_F(Cli, HelpAndVersion) {
    const Outcome help = Ctl("--help");
    EXPECT_EQ(help.exit, 0);
    for (const char* command : {"dump FILE", "text FILE", "check FILE"}) {
        EXPECT_NE(help.out.find(command), std::string::npos) << command;
    }
    const Outcome version = Ctl("--version");
    EXPECT_EQ(version.exit, 0);
    EXPECT_EQ(version.out, "tkx40ctl 4.2.4.0\n");
}

}  // namespace
