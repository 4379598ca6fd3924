// Runs the built tkx40ctl and checks its output and exit codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/CliFixture.h"
#include "support/Fixtures.h"
#include "support/TempDir.h"

namespace {

using tkx::test::Cli;
using tkx::test::CliEncrypted;
using tkx::test::MakeReadOnly;
using tkx::test::Outcome;

TEST_F(Cli, TextOfAnEmptyFileIsTheReferenceText) {
    // The expected text lives in a fixture file, so any change to the defaults that an empty input
    // falls back to must change that fixture too; it is checked once on standard output and once
    // through -o.
    const std::string reference = tkx::test::ReadFixture("reset-all-bound.ini");
    const Outcome run = Ctl("text " + Make("empty.ini", ""));
    EXPECT_EQ(run.exit, 0);
    EXPECT_EQ(run.out, reference);

    // A second empty input is made for the -o run; the written file must hold exactly the bytes
    // that standard output held.
    const std::string out = dir_ + "/out.ini";
    EXPECT_EQ(Ctl("text " + Make("e.ini", "") + " -o " + out).exit, 0);
    EXPECT_EQ(tkx::test::ReadFile(out), reference);
}

TEST_F(Cli, TextIsStableOverItsOwnOutput) {
    const Outcome first = Ctl("text " + Fixture("sample.ini"));
    ASSERT_EQ(first.exit, 0);
    // Feeding the first output back in must give it unchanged, so a field that parsing and
    // printing treat differently shows up here as a difference.
    const Outcome second = Ctl("text " + Make("again.ini", first.out));
    EXPECT_EQ(second.out, first.out);
    // The server keeps its zero-padded octets and its five-digit port in the text form.
    EXPECT_NE(first.out.find("gs1-192,168,001,010.00080"), std::string::npos);
    EXPECT_NE(first.out.find("gl1-\xd2\xe5\xf1\xf2"), std::string::npos);  // "Тест"

    // The padding of the 55 lines is no part of their values.
    const std::string dump = Ctl("dump " + Make("padded.ini", first.out)).out;
    // Dumping the padded text must give unpadded values, with text1 exactly 12345 and both numbers
    // 0, so the padding that text adds is removed again on reading.
    EXPECT_NE(dump.find(R"("slot": "SmsPassword", "key": "!!", "command": 3, "index": 0, )"
                        R"("value1": 0, "value2": 0, "text1": "12345", )"),
              std::string::npos);
    // The same login that the text form holds as single bytes appears in the dump as it is written
    // in this source.
    EXPECT_NE(dump.find(R"("text1": "Тест", )"), std::string::npos);
}

TEST_F(Cli, DumpShowsEverySlotAsJson) {
    const Outcome run = Ctl("dump " + Fixture("sample.ini"));
    ASSERT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, 2), "[\n");
    // The count of line ends fixes the number of slots in the dump, so adding or dropping a slot
    // changes it.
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
        // Each entry is matched as a whole line with its two-space indent; the comma after every
        // entry but Server[3] checks that Server[3] is the last element, and the Password entry
        // checks that a quote and a backslash are escaped for JSON.
        EXPECT_NE(run.out.find(std::string("  ") + line + "\n"), std::string::npos) << line;
    }
}

TEST_F(Cli, DumpValidateCorrectsSilently) {
    const std::string file = Make("bad.ini", "gs1-999,000,000,000.00080\r\n\x01\"\r\n");
    // Without --validate the out-of-range first octet 999 is printed just as read.
    EXPECT_NE(Ctl("dump " + file).out.find(R"("text1": "999,000,000,000")"), std::string::npos);
    // Validation corrects instead of failing, so the exit code stays 0.
    const Outcome run = Ctl("dump " + file + " --validate");
    EXPECT_EQ(run.exit, 0);
    EXPECT_NE(run.out.find(R"("text1": "000,000,000,000")"), std::string::npos);
    // Validation also fills in DutyPeriods as 30 and 90, although the file has no gd line, while
    // command stays 0.
    EXPECT_NE(
        run.out.find(
            R"("slot": "DutyPeriods", "key": "gd", "command": 0, "index": 0, "value1": 30, "value2": 90)"),
        std::string::npos);
}

TEST_F(Cli, CheckPrintsEachWindowAndFails) {
    const Outcome run = Ctl("check " + Fixture("problems.ini"));
    EXPECT_EQ(run.exit, 1);
    // Each problem is printed as its message lines followed by one blank line, in the order check
    // finds them; any problem makes the exit code 1.
    EXPECT_EQ(run.out,
              "Недопустимый номер порта сервера\nдля приема сообщений.\n"
              "Номер порта должен принимать значение\nв диапазоне 1..65535\n"
              "(значение \"по-умолчанию\" - 10001)\n\n"
              "Не заданы команды для выполнения контроля баланса\n"
              "При установленном ненулевом периоде контроля\nбаланса должна быть задана команда,\n"
              "соответствующая GSM-оператору\n\n");

    // A file with no problems prints nothing and exits 0.
    const Outcome clean = Ctl("check " + Fixture("sample.ini"));
    EXPECT_EQ(clean.exit, 0);
    EXPECT_EQ(clean.out, "");

    // This file sets periods but has no ks line, and the missing-key warning alone is enough for
    // exit 1.
    const Outcome noKey = Ctl("check " + Make("nokey.ini", "gd-030.090\r\ngt-05.05\r\n"));
    EXPECT_EQ(noKey.exit, 1);
    EXPECT_EQ(noKey.out,
              "Не задан ключ шифрования файла конфигурации\n"
              "Для защиты информации в приборе следует задать ключ шифрования\n\n");
}

TEST_F(Cli, WindowPathGoesThroughTheFields) {
    // gi-12ab has only four digits, gd-005.090 a first period of 5, and the Apn is a,b; the window
    // path pads the identifier with zeros to twelve digits, raises 5 to 30, writes the Apn as a.b
    // and gives SmsPassword 00000.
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
    // text --window writes that SmsPassword line as !!-00000.
    EXPECT_NE(text.out.find("!!-00000"), std::string::npos);
}

TEST_F(Cli, DisksListsEntryAndRoot) {
    const Outcome run = Ctl("disks");
    EXPECT_EQ(run.exit, 0) << run.err;
    std::istringstream lines(run.out);
    // Each line must be a label, a tab and the root, with the label built from that same root; no
    // output at all, as on a machine with no disks, also passes.
    for (std::string line; std::getline(lines, line);) {
        const auto tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        EXPECT_EQ(line.substr(0, tab), "Disk " + line.substr(tab + 1) + " [сменный диск]");
    }
    // disks takes no argument, so an extra one is a usage error with exit 2.
    EXPECT_EQ(Ctl("disks extra").exit, 2);
}

TEST_F(Cli, ToDeviceWritesBothFilesOrSaysWhyNot) {
    const std::string disk = dir_ + "/disk";
    std::filesystem::create_directory(disk);
    const Outcome run = Ctl("to-device " + Fixture("sample.ini") + " --disk " + disk);
    EXPECT_EQ(run.exit, 0) << run.err;
    // config.ini must equal what text --window prints for the same input.
    EXPECT_EQ(tkx::test::ReadFile(disk + "/config.ini"),
              Ctl("text --window " + Fixture("sample.ini")).out);
    EXPECT_EQ(tkx::test::ReadFile(disk + "/clock.txt"), "clock file");

    const std::string other = dir_ + "/other";
    std::filesystem::create_directory(other);
    // A file that fails the check gets the window's messages on standard output and exit 1, not 2.
    const Outcome problem =
        Ctl("to-device " + Make("nokey.ini", "gd-030.090\r\n") + " --disk " + other);
    EXPECT_EQ(problem.exit, 1);
    EXPECT_NE(problem.out.find("Не задан ключ шифрования"), std::string::npos) << problem.out;
    // Without --disk there is nowhere to write, so this is a usage error.
    EXPECT_EQ(Ctl("to-device " + Fixture("sample.ini")).exit, 2);
    // A mistyped root is no failed write: the system's reason, not the window's advice.
    const Outcome noFolder =
        Ctl("to-device " + Fixture("sample.ini") + " --disk " + dir_ + "/none");
    EXPECT_EQ(noFolder.exit, 2);
    // The first line says what went wrong in the program's own words and the last gives the
    // system's reason for the path.
    EXPECT_EQ(noFolder.err, "tkx40ctl: no folder to write into at --disk " + dir_ +
                                "/none\ntkx40ctl: " + dir_ + "/none: No such file or directory\n");

    // With config.ini made read-only the window's write-error advice comes first, then the
    // system's reason.
    MakeReadOnly(disk + "/config.ini");
    const Outcome readOnly = Ctl("to-device " + Fixture("sample.ini") + " --disk " + disk);
    EXPECT_EQ(readOnly.exit, 2);
    EXPECT_EQ(readOnly.err, "Ошибка записи в файл\n" + disk +
                                "/config.ini\nПроверьте отсутствие запрета записи\ntkx40ctl: " +
                                disk + "/config.ini: Permission denied\n");
    // The failed check above wrote nothing into the other folder: a file that fails the check
    // never reaches the disk.
    EXPECT_FALSE(std::ifstream(other + "/config.ini").good());
}

TEST_F(Cli, ListAndName) {
    const std::string folder = dir_ + "/cfg";
    std::filesystem::create_directory(folder);
    Make("cfg/b.ini", "gi-BBBB\r\n");
    Make("cfg/B.INI", "");
    Make("cfg/a.ini", "gi-0123456789AB\r\n");
    // Only this file carries the encrypted header; notes.txt holds an identifier too but is not a
    // .ini or .cry file.
    Make("cfg/z.cry", "TKX40kHz-GPRS\r\n0000000000FEDCBA987654xxxxxxxx");
    Make("cfg/notes.txt", "gi-1111\r\n");
    const Outcome list = Ctl("list " + folder);
    EXPECT_EQ(list.exit, 0) << list.err;
    // The .cry entry comes first and is marked with + though z sorts last; the .ini entries follow
    // in byte order, upper case before lower, case kept, and BBBB is padded on the right to
    // BBBB-0000-0000.
    EXPECT_EQ(list.out,
              "+\tFEDC-BA98-7654\tz.cry\n"
              " \t0000-0000-0000\tB.INI\n"
              " \t0123-4567-89AB\ta.ini\n"
              " \tBBBB-0000-0000\tb.ini\n");
    EXPECT_EQ(Ctl("list " + dir_ + "/missing").exit, 2);

    // The default folder and the file name come from the program settings.
    EXPECT_EQ(Ctl("name " + folder + "/a.ini").out, "TKX40G_0123456789AB.ini\n");
    EXPECT_EQ(Ctl("name " + folder + "/b.ini").out, "TKX40G_BBBB00000000.ini\n");
    // Once this settings file exists, list without a folder uses its ListPathSave, and the two
    // MaskIdent values put the identifier before TKX40G in the name.
    Make("settings/Varnex/TKX40G.reg",
         "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\Software\\Varnex\\TKX40G]\n"
         "\"ListPathSave\"=\"" +
             folder +
             "\"\n\"MaskIdent1\"=dword:00000003\n"
             "\"MaskIdent2\"=dword:00000001\n");
    EXPECT_EQ(Ctl("list").out, list.out);
    EXPECT_EQ(Ctl("name " + folder + "/a.ini").out, "0123456789AB_TKX40G.ini\n");
}

TEST_F(CliEncrypted, OpensWithItsKeyAndGivesBackTheRecord) {
    // Opened with its key, the encrypted file must dump and print exactly as its plain source
    // does.
    EXPECT_EQ(Ctl("dump " + cry_ + " --key 'ключ 1'").out, Ctl("dump " + source_).out);
    EXPECT_EQ(Ctl("text " + cry_ + " --key 'ключ 1'").out, Ctl("text " + source_).out);
    const Outcome check = Ctl("check " + cry_ + " --key 'ключ 1'");
    EXPECT_EQ(check.exit, 0);
    EXPECT_EQ(check.out, "");

    // The key is prepared as the window prepares a typed one: trailing blanks go, and doubling
    // makes "ключ 1" and "ключ 1ключ 1..." the same.
    EXPECT_EQ(Ctl("dump " + cry_ + " --key 'ключ 1  '").exit, 0);
    EXPECT_EQ(Ctl("dump " + cry_ + " --key 'ключ 1ключ 1ключ 1ключ 1ключ 1ключ 1'").exit, 0);
}

TEST_F(CliEncrypted, DecryptPrintsTheCompactText) {
    const Outcome run = Ctl("decrypt " + cry_ + " --key 'ключ 1'");
    EXPECT_EQ(run.exit, 0) << run.err;
    // The first 14 bytes are fe, CR LF and ks2-OLDKEY: 2 + 2 + 10.
    EXPECT_EQ(run.out.substr(0, 14), "fe\r\nks2-OLDKEY");
    // The compact text holds no semicolon anywhere.
    EXPECT_EQ(run.out.find(";"), std::string::npos);
    EXPECT_NE(run.out.find("\r\ngs1-192,168,001,010.00080\r\n"), std::string::npos);

    const std::string out = dir_ + "/plain.txt";
    EXPECT_EQ(Ctl("decrypt " + cry_ + " --key 'ключ 1' -o " + out).exit, 0);
    // The -o file must hold exactly the bytes printed on standard output.
    EXPECT_EQ(tkx::test::ReadFile(out), run.out);
}

TEST_F(CliEncrypted, IdentifierFromTheHeaderOrTheText) {
    EXPECT_EQ(Ctl("id " + cry_).out, "0123-4567-89AB\n");
    EXPECT_EQ(Ctl("id " + Fixture("sample.ini")).out, "0123-4567-89AB\n");
    // With no identifier in the text, id prints twelve zeros in the grouped form.
    EXPECT_EQ(Ctl("id " + Make("none.ini", "")).out, "0000-0000-0000\n");
    // A .cry file without the expected header also gives the zero identifier instead of an error.
    EXPECT_EQ(Ctl("id " + Make("foreign.cry", "PK\x03\x04")).out, "0000-0000-0000\n");

    const std::string other = dir_ + "/other.cry";
    // --id 00ff-1 loses its dash and is padded on the right with zeros to twelve digits, case
    // kept: 00ff1 becomes 00ff-1000-0000.
    ASSERT_EQ(Ctl("encrypt " + cry_ + " --key 'ключ 1' -o " + other + " --id 00ff-1").exit, 0);
    EXPECT_EQ(Ctl("id " + other).out, "00ff-1000-0000\n");
}

TEST_F(CliEncrypted, AFileWithoutItsOwnKeyTakesTheGivenKey) {
    const std::string plain = Make("nokey.ini", "gd-030.090\r\n");
    // The source has no ks line, so encrypt takes the given key for it.
    ASSERT_EQ(Ctl("encrypt " + plain + " --key ' pass  ' -o " + dir_ + "/nokey.cry").exit, 0);
    const Outcome run = Ctl("dump " + dir_ + "/nokey.cry --key ' pass  '");
    EXPECT_EQ(run.exit, 0) << run.err;
    // The key is stored in both FileKey slots exactly as given, with its leading and trailing
    // blanks.
    EXPECT_NE(
        run.out.find(
            R"("slot": "FileKey[1]", "key": "ks", "command": 2, "index": 1, "value1": 0, "value2": 0, "text1": " pass  ")"),
        std::string::npos)
        << run.out;
    EXPECT_NE(
        run.out.find(
            R"("slot": "FileKey[2]", "key": "ks", "command": 2, "index": 2, "value1": 0, "value2": 0, "text1": " pass  ")"),
        std::string::npos);
}

// A key from a file, from standard input or from the environment is exactly the key that --key
// with the same text gives, trailing blanks included; --key wins over the environment.
TEST_F(CliEncrypted, EveryKeySourceGivesTheKeyBytesOfKey) {
    const std::string plain = Make("nokey.ini", "gd-030.090\r\n");
    const std::string cry = dir_ + "/nokey.cry";
    // The key comes only from TKX40_KEY here, and the dump below shows it stored with its blanks.
    ASSERT_EQ(CtlAs("TKX40_KEY=' ключ  '", "encrypt " + plain + " -o " + cry).exit, 0);
    const Outcome byKey = Ctl("dump " + cry + " --key ' ключ  '");
    ASSERT_EQ(byKey.exit, 0) << byKey.err;
    ASSERT_NE(byKey.out.find(R"("text1": " ключ  ")"), std::string::npos) << byKey.out;
    struct Case {
        std::string name;
        Outcome run;
    };
    // A key file and a pipe give only their first line, with LF or CR LF removed; a key file
    // without a line end gives its whole content.
    for (const Case& c : std::vector<Case>{
             {"--key-file, LF",
              Ctl("dump " + cry + " --key-file " + Make("k1", " ключ  \nnext\n"))},
             {"--key-file, CR LF", Ctl("dump " + cry + " --key-file=" + Make("k2", " ключ  \r\n"))},
             {"--key-file, no line end",
              Ctl("dump " + cry + " --key-file " + Make("k3", " ключ  "))},
             {"--key - from a pipe", CtlPiped(" ключ  \nrest\n", "dump " + cry + " --key -")},
             {"TKX40_KEY", CtlAs("TKX40_KEY=' ключ  '", "dump " + cry)},
             {"--key over TKX40_KEY", CtlAs("TKX40_KEY=wrong", "dump " + cry + " --key ' ключ  '")},
         }) {
        EXPECT_EQ(c.run.exit, 0) << c.name << ": " << c.run.err;
        // Each source must open the file and print the same dump as --key with the same text.
        EXPECT_EQ(c.run.out, byKey.out) << c.name;
    }

    // Every command that takes a key takes it from each source.
    const std::string keyFile = Make("key", "ключ 1\n");
    const std::string disk = dir_ + "/disk";
    std::filesystem::create_directory(disk);
    for (const std::string command :
         {"dump", "text", "text --window", "check", "decrypt", "name"}) {
        const Outcome byOption = Ctl(command + " " + cry_ + " --key 'ключ 1'");
        ASSERT_EQ(byOption.exit, 0) << command << ": " << byOption.err;
        // The key file, the pipe and the variable must each print the same as --key for this
        // command.
        for (const Outcome& run : {Ctl(command + " " + cry_ + " --key-file " + keyFile),
                                   CtlPiped("ключ 1\n", command + " " + cry_ + " --key -"),
                                   CtlAs("TKX40_KEY='ключ 1'", command + " " + cry_)}) {
            EXPECT_EQ(run.exit, 0) << command << ": " << run.err;
            EXPECT_EQ(run.out, byOption.out) << command;
        }
    }
    // to-device and encrypt also read the key from a pipe; the copy encrypted this way must
    // decrypt with the key file to the same text.
    EXPECT_EQ(CtlPiped("ключ 1\n", "to-device " + cry_ + " --key - --disk " + disk).exit, 0);
    EXPECT_EQ(tkx::test::ReadFile(disk + "/config.ini"),
              Ctl("text --window " + cry_ + " --key 'ключ 1'").out);
    const std::string again = dir_ + "/again.cry";
    ASSERT_EQ(CtlPiped("ключ 1\n", "encrypt " + cry_ + " --key - -o " + again).exit, 0);
    EXPECT_EQ(Ctl("decrypt " + again + " --key-file " + keyFile).out,
              Ctl("decrypt " + cry_ + " --key 'ключ 1'").out);
}

TEST_F(CliEncrypted, KeySourceErrors) {
    const std::string keyFile = Make("key", "ключ 1\n");
    struct Case {
        std::string name;
        Outcome run;
        std::string err;
    };
    for (const Case& c : std::vector<Case>{
             {"two options", Ctl("dump " + cry_ + " --key 'ключ 1' --key-file " + keyFile),
              "options --key and --key-file exclude each other"},
             {"two options, = form", Ctl("dump " + cry_ + " --key-file=" + keyFile + " --key=-"),
              "options --key-file and --key exclude each other"},
             {"no such key file", Ctl("dump " + cry_ + " --key-file " + dir_ + "/none"),
              "cannot read the key file " + dir_ + "/none: No such file or directory"},
             {"a folder", Ctl("dump " + cry_ + " --key-file " + dir_),
              "cannot read the key file " + dir_ + ": Is a directory"},
             {"empty key file", Ctl("dump " + cry_ + " --key-file " + Make("empty", "\n")),
              "the key from --key-file " + dir_ + "/empty is blank"},
             {"nothing on standard input", Ctl("dump " + cry_ + " --key -"),
              "the key from standard input is blank"},
             {"blank variable", CtlAs("TKX40_KEY='   '", "dump " + cry_),
              "the key from TKX40_KEY is blank"},
             {"a line too long", CtlPiped(std::string(5000, 'k'), "dump " + cry_ + " --key -"),
              "longer than 4096 bytes"},
             {"no key at all", Ctl("dump " + cry_), "--key-file PATH, --key - or TKX40_KEY"},
         }) {
        // Every key-source error is a usage error with exit 2 that prints nothing on standard
        // output.
        EXPECT_EQ(c.run.exit, 2) << c.name;
        EXPECT_NE(c.run.err.find(c.err), std::string::npos) << c.name << ": " << c.run.err;
        EXPECT_EQ(c.run.out, "") << c.name;
    }
    // The key of another source is the wrong key as --key would be.
    EXPECT_EQ(CtlAs("TKX40_KEY='ключ 2'", "dump " + cry_).exit, 5);
}

TEST_F(CliEncrypted, FillerAsAsked) {
    const std::string text = Ctl("decrypt " + cry_ + " --key 'ключ 1'").out;
    // For example, a text of 100 bytes gives (100 + 3) % 8 = 7 and so a smallest filler of 1.
    const std::size_t smallest = 8 - (text.size() + 3) % 8;  // never 0: the text ends in CR LF
    const std::string out = dir_ + "/filled.cry";
    // Adding 16 keeps the filler on whole blocks: with the example above it is 17, and 17 + 100 +
    // 3 = 120 is 15 blocks of 8.
    const std::string filler = std::to_string(smallest + 16);
    ASSERT_EQ(Ctl("encrypt " + cry_ + " --key 'ключ 1' -o " + out + " --filler " + filler).exit, 0);
    // The file is 15 + 22 bytes ahead of the filler, then filler, text and 3 more bytes: 157 bytes
    // for the 100-byte example.
    EXPECT_EQ(tkx::test::ReadFile(out).size(), 15 + 22 + smallest + 16 + text.size() + 3);
    EXPECT_EQ(Ctl("decrypt " + out + " --key 'ключ 1'").out, text);
}

TEST_F(CliEncrypted, FailuresAndTheirExitCodes) {
    const std::string bytes = tkx::test::ReadFile(cry_);
    // The first 15 bytes are replaced by a 16-byte line with a ! added, so the signature no longer
    // matches.
    const std::string signature = Make("sig.cry", "TKX40kHz-GPRS!\r\n" + bytes.substr(15));
    // One extra byte after a valid file is enough for the size error.
    const std::string size = Make("size.cry", bytes + "x");
    const std::string signatureMessage =
        "Ошибка контрольной сигнатуры файла конфигурации -\n"
        "файл не относится к Конвертору TKX40-GPRS \"Ормаск\"\nПроверьте источник файла\n";
    const std::string sizeMessage =
        "Ошибка размера файла конфигурации - файл не верный\nПроверьте источник файла\n";
    const std::string keyMessage = ": the key is wrong or the file is damaged";
    for (const char* command : {"dump", "text", "check", "decrypt", "encrypt"}) {
        // encrypt also needs -o, and the check at the end shows that no failing run creates that
        // file.
        const std::string out =
            std::string(command) == "encrypt" ? " -o " + dir_ + "/never.cry" : "";
        struct Case {
            std::string args;
            int exit;
            std::string err;
        };
        // Exit codes: 3 for a bad signature, 4 for a bad size, 5 for a wrong key, 2 for usage and
        // unreadable input, alike for every command.
        for (const Case& c : std::vector<Case>{
                 {signature + " --key 'ключ 1'", 3, signatureMessage},
                 {size + " --key 'ключ 1'", 4, sizeMessage},
                 {cry_ + " --key 'ключ 2'", 5, "tkx40ctl: " + cry_ + keyMessage},
                 {cry_ + " --key '   '", 2, "tkx40ctl: --key is blank\n"},
                 {cry_, 2, "--key KEY"},
                 {dir_ + "/absent.cry --key k", 2, "No such file"},
             }) {
            const Outcome run = Ctl(command + (" " + c.args) + out);
            EXPECT_EQ(run.exit, c.exit) << command << " " << c.args;
            EXPECT_NE(run.err.find(c.err), std::string::npos)
                << command << " " << c.args << ": " << run.err;
            EXPECT_EQ(run.out, "") << command << " " << c.args;
        }
    }
    // A bad signature is reported before the key is tried, so a wrong key still gets only the
    // signature message.
    EXPECT_EQ(Ctl("dump " + signature + " --key k").err, signatureMessage);
    EXPECT_FALSE(std::ifstream(dir_ + "/never.cry").good());
}

TEST_F(CliEncrypted, EncryptUsageErrors) {
    // An Apn of 2000 bytes makes the text too long to encrypt.
    const std::string longApn = Make("long.ini", "ga1-" + std::string(2000, 'a') + "\r\n");
    struct Case {
        std::string args;
        std::string err;
    };
    for (const Case& c : std::vector<Case>{
             {"encrypt " + source_ + " -o " + dir_ + "/x.cry", "needs --key KEY and -o OUT"},
             {"encrypt " + source_ + " --key k", "needs --key KEY and -o OUT"},
             {"encrypt " + source_ + " --key k -o " + dir_ + "/x.cry --filler 0", "1 to 255"},
             {"encrypt " + source_ + " --key k -o " + dir_ + "/x.cry --filler 256", "1 to 255"},
             {"encrypt " + source_ + " --key k -o " + dir_ + "/x.cry --filler 1x", "1 to 255"},
             {"encrypt " + source_ + " --key k -o " + dir_ + "/x.cry --id 12G4", "hexadecimal"},
             {"encrypt " + source_ + " --key k -o " + dir_ + "/x.cry --id 0123456789ABC",
              "hexadecimal"},
             {"encrypt " + longApn + " --key k -o " + dir_ + "/x.cry", "longer than the 2049"},
             {"encrypt " + source_ + " --key k -o " + dir_ + "/x.cry --key k", "given twice"},
             {"id " + dir_ + "/absent.cry", "No such file"},
             {"id " + dir_ + "/absent.ini", "No such file"},
         }) {
        const Outcome run = Ctl(c.args);
        EXPECT_EQ(run.exit, 2) << c.args;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << c.args << ": " << run.err;
    }
    EXPECT_FALSE(std::ifstream(dir_ + "/x.cry").good());

    // A filler that does not make whole blocks names the ones that do.
    const std::string text = Ctl("decrypt " + cry_ + " --key 'ключ 1'").out;
    // A filler of smallest + 1 leaves the body one byte past a whole block; the message must
    // suggest smallest.
    const std::size_t smallest = 8 - (text.size() + 3) % 8;
    const Outcome off = Ctl("encrypt " + source_ + " --key k -o " + dir_ + "/x.cry --filler " +
                            std::to_string(smallest + 1));
    EXPECT_EQ(off.exit, 2);
    EXPECT_NE(off.err.find("use " + std::to_string(smallest) + " or"), std::string::npos)
        << off.err;
}

// After what a failed write means, the system's own reason with the path, as the C library's
// messages give it.
TEST_F(Cli, AFailedWriteEndsWithTheSystemsReason) {
    const std::string sample = Fixture("sample.ini");
    const std::string missing = dir_ + "/no/such.ini";
    const std::string readOnly = Make("ro.ini", "old");
    MakeReadOnly(readOnly);
    const std::string cry = dir_ + "/d.cry";
    ASSERT_EQ(Ctl("encrypt " + sample + " --key k -o " + cry).exit, 0);
    struct Case {
        std::string args;
        std::string lastLine;
    };
    for (const Case& c : std::vector<Case>{
             {"text " + sample + " -o " + missing, missing + ": No such file or directory"},
             {"text " + sample + " -o " + readOnly, readOnly + ": Permission denied"},
             {"text " + sample + " -o " + dir_, dir_ + ": Is a directory"},
             {"decrypt " + cry + " --key k -o " + missing, missing + ": No such file or directory"},
             {"encrypt " + sample + " --key k -o " + missing,
              missing + ": No such file or directory"},
             {"to-device " + sample + " --disk " + dir_ + "/none",
              dir_ + "/none: No such file or directory"},
             {"to-device " + sample + " --disk " + readOnly, readOnly + ": Not a directory"},
         }) {
        const Outcome run = Ctl(c.args);
        EXPECT_EQ(run.exit, 2) << c.args;
        const std::string line = "tkx40ctl: " + c.lastLine + "\n";
        // Checking the length first keeps substr in range when the error output is shorter than
        // the expected line.
        ASSERT_GE(run.err.size(), line.size()) << c.args;
        EXPECT_EQ(run.err.substr(run.err.size() - line.size()), line) << c.args << ": " << run.err;
        // More than one line end means a line giving the meaning comes before the system's reason.
        EXPECT_GT(std::count(run.err.begin(), run.err.end(), '\n'), 1) << "the meaning first";
    }
}

// Every command's usage, a line per option, on stdout: for --help and -h wherever they stand,
// except as an option's value or after "--".
TEST_F(Cli, EveryCommandAnswersHelp) {
    struct Case {
        std::string command;
        std::vector<std::string> options;
    };
    const std::vector<std::string> key{"--key KEY", "--key-file PATH"};
    // with puts the two key options first, the order the help lists them in.
    auto with = [&](std::vector<std::string> more) {
        more.insert(more.begin(), key.begin(), key.end());
        return more;
    };
    for (const Case& c : std::vector<Case>{
             {"dump", with({"--validate", "--window"})},
             {"text", with({"--window", "-o OUT"})},
             {"check", key},
             {"decrypt", with({"-o OUT"})},
             {"encrypt", with({"-o OUT", "--id ID", "--filler N"})},
             {"id", {}},
             {"list", {}},
             {"name", key},
             {"disks", {}},
             {"to-device", with({"--disk ROOT"})},
             {"print", with({"--pdf OUT"})},
             {"watch",
              with({"--queue FOLDER", "--done FOLDER", "--journal FILE", "--once", "--any-disk"})},
         }) {
        // Help must also win after a file name and an unknown option.
        for (const std::string ask : {"--help", "-h", "FILE --bogus -h"}) {
            const Outcome run = Ctl(c.command + " " + ask);
            EXPECT_EQ(run.exit, 0) << c.command << " " << ask << ": " << run.err;
            EXPECT_EQ(run.err, "");
            const std::string usage = "Usage: tkx40ctl " + c.command;
            EXPECT_EQ(run.out.rfind(usage, 0), 0) << run.out;
            // The character after the command name must be a space or a line end, so a longer name
            // starting with the same letters does not pass.
            EXPECT_TRUE(run.out[usage.size()] == ' ' || run.out[usage.size()] == '\n') << run.out;
            std::vector<std::string> lines;
            std::istringstream text(run.out);
            for (std::string line; std::getline(text, line);) {
                // Option lines are told apart by two spaces and a dash at their start.
                if (line.rfind("  -", 0) == 0) lines.push_back(line);
            }
            // One more line than the listed options: -h, --help always comes last.
            ASSERT_EQ(lines.size(), c.options.size() + 1) << run.out;
            for (std::size_t i = 0; i < c.options.size(); ++i) {
                // Two spaces after the option separate it from its description, and the length
                // check below demands that the description is there.
                EXPECT_EQ(lines[i].rfind("  " + c.options[i] + "  ", 0), 0) << lines[i];
                EXPECT_GT(lines[i].size(), c.options[i].size() + 10) << "described: " << lines[i];
            }
            EXPECT_EQ(lines.back().rfind("  -h, --help  ", 0), 0) << lines.back();
            // Usage mentions TKX40_KEY exactly when the first option is --key KEY.
            const bool takesKey = !c.options.empty() && c.options[0] == "--key KEY";
            EXPECT_EQ(run.out.find("TKX40_KEY") != std::string::npos, takesKey) << run.out;
        }
    }
    // After -- the word --help is a file name, so dump tries to read it.
    EXPECT_NE(Ctl("dump -- --help").err.find("cannot read --help"), std::string::npos);
    // The empty file has no signature, so exit 3 shows that the file was read and no help was
    // printed.
    EXPECT_EQ(Ctl("dump " + Make("k.cry", "") + " --key -h").exit, 3);  // read with the key "-h"
}

TEST_F(Cli, HelpAndVersion) {
    const Outcome help = Ctl("--help");
    EXPECT_EQ(help.exit, 0);
    for (const char* command :
         {"dump FILE", "text FILE", "check FILE", "decrypt FILE", "encrypt FILE", "id FILE"}) {
        EXPECT_NE(help.out.find(command), std::string::npos) << command;
    }
    const Outcome version = Ctl("--version");
    EXPECT_EQ(version.exit, 0);
    // The version line is matched whole, number included.
    EXPECT_EQ(version.out, "tkx40ctl 4.2.4.0\n");
}

}  // namespace
