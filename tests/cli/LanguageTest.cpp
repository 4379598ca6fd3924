// tkx40ctl speaks the user's language in its own messages and help, and nowhere else: what
// scripts read and the device's texts are the same under every locale.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/CliFixture.h"
#include "support/Fixtures.h"

namespace {

using tkx::test::Cli;
using tkx::test::Outcome;

// The locales the tests run under, made from the system's sources into the build folder (the
// machine need not have them generated).
const char* const kLocales[] = {"C", "en_US.UTF-8", "ru_RU.UTF-8"};

class Language : public Cli {
protected:
    static void SetUpTestSuite() {
        for (const std::string locale : {"en_US", "ru_RU"}) {
            const std::string made = std::string(TKX40_TEST_LOCALES) + "/" + locale + ".UTF-8";
            if (std::filesystem::exists(made + "/LC_MESSAGES")) continue;
            std::filesystem::create_directories(TKX40_TEST_LOCALES);
            const std::string command =
                "localedef -i " + locale + " -f UTF-8 '" + made + "' 2>/dev/null";
            // localedef warns (exit 1) on some locales' sources and still makes them: what it
            // made is looked at instead.
            if (std::system(command.c_str()) != 0) continue;
        }
    }

    void SetUp() override {
        Cli::SetUp();
        ASSERT_TRUE(
            std::filesystem::exists(std::string(TKX40_TEST_LOCALES) + "/ru_RU.UTF-8/LC_MESSAGES"))
            << "localedef could not make ru_RU.UTF-8 (package locales)";
    }

    // tkx40ctl under the locale, whatever the environment of the tests says.
    Outcome In(const std::string& locale, const std::string& args,
               const std::string& input = "</dev/null") {
        return CtlFrom(input,
                       "env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LOCPATH=" TKX40_TEST_LOCALES
                       " LANG=" +
                           locale,
                       args);
    }
};

// The messages, the help and the system's reasons come in the locale's language: Russian in a
// Russian locale, English in any other.
TEST_F(Language, MessagesAndHelpFollowTheLocale) {
    struct Case {
        std::string args;
        std::string english;
        std::string russian;
    };
    const std::string missing = dir_ + "/missing.ini";
    for (const Case& c : std::vector<Case>{
             {"dump " + missing,
              "tkx40ctl: cannot read " + missing + ": No such file or directory\n",
              "tkx40ctl: не удаётся прочитать " + missing + ": Нет такого файла или каталога\n"},
             {"check " + missing + " --bogus",
              "tkx40ctl: unknown option --bogus\nUsage: tkx40ctl check FILE [--key KEY]\n(see "
              "tkx40ctl check --help)\n",
              "tkx40ctl: неизвестный параметр --bogus\nИспользование: tkx40ctl check FILE [--key "
              "KEY]\n(см. tkx40ctl check --help)\n"},
             {"frobnicate", "tkx40ctl: unknown command 'frobnicate' (see tkx40ctl --help)\n",
              "tkx40ctl: неизвестная команда «frobnicate» (см. tkx40ctl --help)\n"},
             {"diff - -",
              "tkx40ctl: A and B each name standard input (-), which can be read only once\n",
              "tkx40ctl: A и B указывают на стандартный ввод (-), а его можно прочитать только "
              "один раз\n"},
             {"set " + missing + " Nope=1",
              "tkx40ctl: there is no field named 'Nope' (tkx40ctl fields lists them)\n",
              "tkx40ctl: поля с именем «Nope» нет (их перечисляет tkx40ctl fields)\n"},
         }) {
        for (const char* locale : kLocales) {
            const bool russian = std::string(locale).starts_with("ru");
            const Outcome run = In(locale, c.args);
            EXPECT_EQ(run.exit, 2) << locale << " " << c.args;
            EXPECT_EQ(run.err, russian ? c.russian : c.english) << locale << " " << c.args;
        }
    }
    for (const std::string ask : {"--help", "encrypt --help", "provision --help"}) {
        const Outcome english = In("C", ask);
        const Outcome russian = In("ru_RU.UTF-8", ask);
        EXPECT_EQ(In("en_US.UTF-8", ask).out, english.out) << ask;
        EXPECT_EQ(english.out.rfind("Usage: tkx40ctl ", 0), 0) << english.out;
        EXPECT_EQ(russian.out.rfind("Использование: tkx40ctl ", 0), 0) << russian.out;
        EXPECT_NE(russian.out.find("показать эту справку"), std::string::npos) << russian.out;
        // Wrapped by characters, not bytes: every line fits 80 columns.
        for (std::size_t at = 0, end; at < russian.out.size(); at = end + 1) {
            end = russian.out.find('\n', at);
            std::size_t characters = 0;
            for (std::size_t i = at; i < end; ++i) {
                characters += (static_cast<unsigned char>(russian.out[i]) & 0xC0) != 0x80;
            }
            EXPECT_LE(characters, 79u) << russian.out.substr(at, end - at);
        }
    }
    EXPECT_NE(In("ru_RU.UTF-8", "encrypt --help").out.find("-o OUT           (обязательный)"),
              std::string::npos);
}

// JSON, CSV, configuration texts, exit codes and the device's (validation) texts are the same
// bytes under every locale; the validation texts are Russian in all of them.
TEST_F(Language, WhatScriptsReadIsTheSameUnderEveryLocale) {
    const std::string sample = Fixture("sample.ini");
    const std::string bad = Make("bad.ini", "gs1-999,000,000,000.00080\r\n");
    const std::string table =
        Make("t.csv", "Identifier,ChannelKey\n0123456789AB," + std::string(64, 'A') + "\n");
    const std::vector<std::string> commands{
        "dump " + sample,
        "dump " + bad + " --window",
        "text " + sample,
        "check " + bad,
        "id " + sample,
        "fields",
        "diff " + sample + " " + bad,
        "diff " + sample + " " + bad + " --json",
        "set " + sample + " Phone[1]=+79001112233 -o -",
        "set " + sample + " Server[1]=999.1.1.1:1 -o -",
        "list " + std::string(TKX40_FIXTURES),
    };
    for (const std::string& command : commands) {
        const Outcome reference = In("C", command);
        for (const char* locale : kLocales) {
            const Outcome run = In(locale, command);
            EXPECT_EQ(run.exit, reference.exit) << locale << " " << command;
            EXPECT_EQ(run.out, reference.out) << locale << " " << command;
        }
    }
    // The device's texts stay Russian: check prints the validation's windows.
    const std::string checked = In("C", "check " + bad).out;
    EXPECT_NE(checked.find("\xD0"), std::string::npos) << "Cyrillic in the validation text";
    // A provision's files and manifest are the same bytes too.
    for (const char* locale : kLocales) {
        const std::string out = dir_ + "/batch-" + locale;
        const Outcome run = In(locale, "provision " + table + " --template " + sample + " --out " +
                                           out + " --manifest " + out + ".csv");
        ASSERT_EQ(run.exit, 0) << locale << ": " << run.err;
        EXPECT_EQ(tkx::test::ReadFile(out + ".csv"), tkx::test::ReadFile(dir_ + "/batch-C.csv"))
            << locale;
    }
}

}  // namespace
