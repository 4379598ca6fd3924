// tkx40ctl print: the sheet as PDF, read back through pdftotext, and the cases where nothing is
// printed. The print system is pointed at a server that does not exist, so that no test reaches a
// real printer.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <set>
#include <sstream>

#include "support/Fixtures.h"
#include "support/TempDir.h"

namespace {

struct Outcome {
    int exit = -1;
    std::string out;
    std::string err;
};

class PrintCommand : public testing::Test {
protected:
    // Standard input from `input`: a redirection, or empty when the command is a pipe's end.
    Outcome Run(const std::string& command, const std::string& input = "</dev/null") {
        const std::string out = temp_ / "stdout";
        const std::string err = temp_ / "stderr";
        const std::string line =
            "CUPS_SERVER=/nonexistent/tkx40-test-cups.sock PRINTER= LPDEST= " + command + " >'" +
            out + "' 2>'" + err + "' " + input;
        const int status = std::system(line.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, tkx::test::ReadFile(out),
                tkx::test::ReadFile(err)};
    }
    Outcome Ctl(const std::string& args) { return Run(std::string(TKX40CTL) + " " + args); }
    static std::string Fixture(const std::string& name) {
        return std::string(TKX40_FIXTURES) + "/" + name;
    }

    tkx::test::TempDir temp_;
};

// The lines of the PDF's text, without their surrounding blanks.
std::set<std::string> Lines(const std::string& text) {
    std::set<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const auto first = line.find_first_not_of(' ');
        if (first == std::string::npos) continue;
        lines.insert(line.substr(first, line.find_last_not_of(' ') - first + 1));
    }
    return lines;
}

// Only print needs Qt: every other command starts without loading it, and print hands the whole
// command line to the program that has it.
TEST_F(PrintCommand, OnlyPrintLoadsQt) {
    const auto loadsQt = [&](const std::string& args) {
        const Outcome run = Run("LD_DEBUG=libs " + std::string(TKX40CTL) + " " + args);
        return run.err.find("libQt6") != std::string::npos;
    };
    EXPECT_FALSE(loadsQt("--version"));
    EXPECT_FALSE(loadsQt("id " + Fixture("sample.ini")));
    EXPECT_FALSE(loadsQt("text " + Fixture("sample.ini")));
    EXPECT_TRUE(loadsQt("print " + Fixture("full.ini") + " --pdf " + (temp_ / "x.pdf")));

    // A tkx40ctl without its print program beside it or installed says which package brings it;
    // one that cannot be started, why.
    const std::string alone = temp_ / "tkx40ctl";
    ASSERT_EQ(Run("cp " + std::string(TKX40CTL) + " " + alone).exit, 0);
    const std::string print = " print " + Fixture("full.ini") + " --pdf " + (temp_ / "y.pdf");
    const Outcome missing = Run(alone + print);
    EXPECT_EQ(missing.exit, 2);
    EXPECT_EQ(missing.err,
              "tkx40ctl: cannot print: printing comes with the package tkx40cfg, which is not "
              "installed (apt install tkx40cfg)\n");
    const std::string empty = temp_ / "tkx40ctl-print";
    ASSERT_EQ(Run("touch " + empty + " && chmod +x " + empty).exit, 0);
    const Outcome notProgram = Run(alone + print);
    EXPECT_EQ(notProgram.exit, 2);
    EXPECT_EQ(notProgram.err,
              "tkx40ctl: cannot print: " + empty + " cannot be started (Exec format error)\n");
}

TEST_F(PrintCommand, PdfHoldsTheWholeSheet) {
    const std::string pdf = temp_ / "sheet.pdf";
    const Outcome run = Ctl("print " + Fixture("full.ini") + " --pdf " + pdf);
    ASSERT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const Outcome text = Run("pdftotext " + pdf + " -");
    ASSERT_EQ(text.exit, 0) << text.err;
    const std::set<std::string> lines = Lines(text.out);
    for (const char* expected : {"Конфигурация устройства:",
                                 "(0123-4567-89AB)",
                                 "ABCD1234",
                                 "Конвертор TKX40-GPRS",
                                 "\"54321\"",
                                 "+79001234567",
                                 "+79117654321",
                                 "*100#(24 ч.)",
                                 "Нет контроля",
                                 "0123-4567-89AB",
                                 "00-11-22-33-44-55-66-FF",
                                 "88-99-AA-BB-CC-DD-EE-FF",
                                 "01-23-45-67-89-AB-CD-EF",
                                 "FE-DC-BA-98-76-54-32-10",
                                 "600",
                                 "60",
                                 "30",
                                 "3",
                                 "SIM-карта №2",
                                 "internet.mts.ru",
                                 "internet.beeline.ru",
                                 "Тест",
                                 "beeline",
                                 "Пороль",
                                 "secret1",
                                 "secret2",
                                 "Сервер №3",
                                 "192.168.001.010",
                                 "10001",
                                 "010.000.000.002",
                                 "80",
                                 "172.016.000.003",
                                 "443",
                                 "Дата печати:"}) {
        EXPECT_EQ(lines.count(expected), 1u) << expected << "\n" << text.out;
    }
}

// The print date in the Russian short format, whatever the locale and with no Russian locale
// installed: "13.12.2026", never "13 Dec 2026" or "12/13/26".
TEST_F(PrintCommand, PrintDateIsRussianUnderAnyLocale) {
    char today[16];
    const std::time_t now = std::time(nullptr);
    std::strftime(today, sizeof today, "%d.%m.%Y", std::localtime(&now));
    for (const char* locale : {"C", "C.UTF-8", "en_US.UTF-8"}) {
        SCOPED_TRACE(locale);
        const std::string pdf = temp_ / (std::string(locale) + ".pdf");
        const Outcome run = Run(std::string("LANG=") + locale + " LC_ALL= LC_TIME= " + TKX40CTL +
                                " print " + Fixture("full.ini") + " --pdf " + pdf);
        ASSERT_EQ(run.exit, 0) << run.err;
        const Outcome text = Run("pdftotext " + pdf + " -");
        EXPECT_EQ(Lines(text.out).count(today), 1u) << text.out;
    }
}

TEST_F(PrintCommand, AProblemIsPrintedAndNothingElse) {
    const std::string file = temp_ / "nokey.ini";
    std::ofstream(file) << "fe\r\n";  // no configuration key
    const std::string pdf = temp_ / "sheet.pdf";
    const Outcome run = Ctl("print " + file + " --pdf " + pdf);
    EXPECT_EQ(run.exit, 1);
    EXPECT_NE(run.out.find("Не задан ключ шифрования"), std::string::npos) << run.out;
    EXPECT_EQ(tkx::test::ReadFile(pdf), "");
}

// print hands its command line over by exec: the key comes through from standard input and the
// environment as for every other command.
TEST_F(PrintCommand, TheKeyFromStandardInputOrTheEnvironment) {
    const std::string cry = temp_ / "full.cry";
    ASSERT_EQ(Ctl("encrypt " + Fixture("full.ini") + " --key 'ключ 1' -o " + cry).exit, 0);
    const std::string keyFile = temp_ / "key";
    std::ofstream(keyFile) << "ключ 1\n";
    const std::string piped = temp_ / "piped.pdf";
    const Outcome run = Run("cat " + keyFile + " | " + std::string(TKX40CTL) + " print " + cry +
                                " --key - --pdf " + piped,
                            "");
    ASSERT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(Lines(Run("pdftotext " + piped + " -").out).count("(0123-4567-89AB)"), 1u);
    const std::string fromEnvironment = temp_ / "environment.pdf";
    EXPECT_EQ(Run("TKX40_KEY='ключ 1' " + std::string(TKX40CTL) + " print " + cry + " --pdf " +
                  fromEnvironment)
                  .exit,
              0);
    EXPECT_EQ(Run("cat " + keyFile + " | " + std::string(TKX40CTL) + " print " + cry +
                      " --key - --key-file " + keyFile,
                  "")
                  .exit,
              2);

    // A PDF that cannot be written: what that means, then the system's reason with the path.
    const std::string missing = temp_ / "no/sheet.pdf";
    const Outcome failed = Ctl("print " + Fixture("full.ini") + " --pdf " + missing);
    EXPECT_EQ(failed.exit, 2);
    EXPECT_EQ(failed.err, "tkx40ctl: cannot write " + missing +
                              "; the old file, if any, is unchanged\ntkx40ctl: " + missing +
                              ": No such file or directory\n");
}

TEST_F(PrintCommand, WithoutAPrinterSaysWhatToDo) {
    const Outcome run = Ctl("print " + Fixture("full.ini"));
    EXPECT_EQ(run.exit, 2);
    EXPECT_NE(run.err.find("нет принтера по умолчанию"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("повторите печать"), std::string::npos) << run.err;
}

}  // namespace
