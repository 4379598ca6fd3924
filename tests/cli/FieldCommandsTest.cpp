// tkx40ctl fields, set and diff: field names, values typed as into the window, comparisons.
#include <gtest/gtest.h>

#include "cli/CliFixture.h"

namespace {

using tkx::test::Cli;
using tkx::test::Outcome;
using tkx::test::ReadFile;

// Each line of fields has four tab-separated columns: the name, the page, the description and what
// the field takes. The names are counted (25) and the first is checked; an extra argument exits
// with 2.
TEST_F(Cli, FieldsListsEveryNameWithPageFieldAndWhatItTakes) {
    const Outcome run = Ctl("fields");
    ASSERT_EQ(run.exit, 0) << run.err;
    std::istringstream lines(run.out);
    std::string line;
    std::vector<std::string> names;
    while (std::getline(lines, line)) {
        // Exactly three tabs means exactly four columns, with no tab inside any column.
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 3) << line;
        names.push_back(line.substr(0, line.find('\t')));
    }
    EXPECT_EQ(names.size(), 25u);
    EXPECT_EQ(names.front(), "SmsPassword");
    EXPECT_NE(run.out.find("Server[3]\tGPRS\tСервер №3: IP-адрес и порт\tADDRESS:PORT"),
              std::string::npos);
    EXPECT_NE(run.out.find("ChannelKey\tПротокол связи\t"), std::string::npos);
    EXPECT_EQ(Ctl("fields extra").exit, 2);
}

// Exit 0 means the file was written, 1 a validation problem reported on stdout, and 2 input
// refused with a message on stderr.
struct SetCase {
    const char* label;
    std::string assignments;
    int exit;
    std::string message;  // in stderr (or, for a problem, in stdout)
    std::string dumped;   // in the dump of the file afterwards, when written
};

// googletest prints a parameter through PrintTo, so a failing row shows its label.
void PrintTo(const SetCase& c, std::ostream* os) { *os << c.label; }

class SetCommand : public Cli, public testing::WithParamInterface<SetCase> {};

// Each row runs set on a copy of the sample; a file that is not written keeps its bytes.
TEST_P(SetCommand, WritesOnlyWhatTheWindowWouldSave) {
    const SetCase& c = GetParam();
    const std::string original = tkx::test::ReadFixture("sample.ini");
    const std::string file = Make("conf.ini", original);
    // The assignments are pasted into a shell command line. The shell undoes their quotes and runs
    // the $(printf …) in them, which puts a tab or an ESC into the value.
    const Outcome run = Ctl("set " + file + " " + c.assignments);
    EXPECT_EQ(run.exit, c.exit) << run.err;
    // The message is looked for on stdout for exit 1 and on stderr otherwise. An empty message is
    // found in any output.
    EXPECT_NE((c.exit == 1 ? run.out : run.err).find(c.message), std::string::npos)
        << run.out << run.err;
    // A refused set must leave the file with exactly its original bytes.
    if (c.exit != 0) {
        EXPECT_EQ(ReadFile(file), original);
        return;
    }
    // The written file must equal what `text --window` prints for it.
    EXPECT_EQ(ReadFile(file), Ctl("text " + file + " --window").out) << "saved as the window saves";
    EXPECT_NE(Ctl("dump " + file).out.find(c.dumped), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SetCommand,
    testing::Values(
        SetCase{"ShortAddress", "'Server[2]=1.2.3.4:80'", 0, "",
                R"("slot": "Server[2]", "key": "gs", "command": 15, "index": 2, "value1": 0, )"
                R"("value2": 80, "text1": "001,002,003,004")"},
        SetCase{"KeyWithSeparators",
                "'ChannelKey=00-11-22-33-44-55-66-77 8899AABBCCDDEEFF "
                "0123456789abcdef 0011223344556677'",
                0, "",
                R"("slot": "ChannelKey[3]", "key": "gk", "command": 9, "index": 3, )"
                R"("value1": 0, "value2": 0, "text1": "0123456789abcdef")"},
        SetCase{"SeveralAtOnce", "Phone[1]=+7123 'Apn[2]=internet.ru' DutyPeriod1=15", 0, "",
                R"("text1": "internet,ru")"},
        SetCase{"CyrillicLogin", "'Login[1]=Логин'", 0, "", R"("text1": "Логин")"},
        SetCase{"UnknownName", "Phone=1", 2, "there is no field named 'Phone'", ""},
        SetCase{"NotAnAssignment", "Phone[1]", 2, "'Phone[1]' is not NAME=VALUE", ""},
        SetCase{"GivenTwice", "Phone[1]=1 Phone[1]=2", 2, "Phone[1] is given twice", ""},
        SetCase{"BadAddress", "'Server[1]=1.2.3:80'", 2,
                "Server[1] cannot take '1.2.3:80': it takes ADDRESS:PORT", ""},
        SetCase{"LetterInNumber", "AnswerWait=1a", 2, "AnswerWait cannot take", ""},
        SetCase{"NotWindows1251", "'Login[1]=日本'", 2, "Login[1] cannot take characters", ""},
        SetCase{"ControlCharacterInLogin", "\"Login[1]=$(printf 'a\\tb')\"", 2,
                "Login[1] cannot take", ""},
        SetCase{"ControlCharacterInApn", "\"Apn[2]=$(printf 'mts\\033')\"", 2, "Apn[2] cannot take",
                ""},
        SetCase{"GprsPageSwitchedOff", "GprsActive=0 'Apn[1]=x'", 2,
                "Apn[1] is not stored while GprsActive is 0", ""},
        SetCase{"ValidationProblem", "'Server[1]=1.2.3.4:0'", 1, "Недопустимый номер порта сервера",
                ""}));

// An encrypted file that is set with its key stays encrypted: it still begins with the header
// line, and the change can be read back with the same key.
TEST_F(Cli, SetKeepsAnEncryptedFileEncryptedWithItsKey) {
    const std::string cry = dir_ + "/conf.cry";
    ASSERT_EQ(Ctl("encrypt " + Fixture("sample.ini") + " --key 'ключ 1' -o " + cry).exit, 0);
    const Outcome run = Ctl("set " + cry + " --key 'ключ 1' Phone[2]=+7555");
    ASSERT_EQ(run.exit, 0) << run.err;
    // rfind with position 0 can match only at the start, so comparing with 0 tests for a prefix.
    EXPECT_EQ(ReadFile(cry).rfind("TKX40kHz-GPRS\r\n", 0), 0u);
    EXPECT_NE(Ctl("dump " + cry + " --key 'ключ 1'").out.find(R"("text1": "+7555")"),
              std::string::npos);
    // A wrong key exits with 5; a missing key exits with 2.
    EXPECT_EQ(Ctl("set " + cry + " --key wrong Phone[2]=1").exit, 5);
    EXPECT_EQ(Ctl("set " + cry + " Phone[2]=1").exit, 2);  // no key at all

    // -o with another extension chooses the kind of file.
    const std::string plain = dir_ + "/out.ini";
    ASSERT_EQ(Ctl("set " + cry + " --key 'ключ 1' Phone[1]=1 -o " + plain).exit, 0);
    // The output named out.ini is plain text, so the stored slot "ph1-1" shows in its bytes.
    EXPECT_NE(ReadFile(plain).find("ph1-1"), std::string::npos);
}

struct DiffCase {
    const char* label;
    std::string b;  // assignments that make B from A ("" for a copy)
    std::string lines;
};

void PrintTo(const DiffCase& c, std::ostream* os) { *os << c.label; }

class DiffCommand : public Cli, public testing::WithParamInterface<DiffCase> {};

// B starts as a copy of A and is then changed by set. diff exits 0 with no output when the files
// are equal, and 1 otherwise, with one "Name: A → B" line per differing field.
TEST_P(DiffCommand, PrintsEachDifferingFieldAsTheWindowShowsIt) {
    const DiffCase& c = GetParam();
    const std::string a = Make("a.ini", tkx::test::ReadFixture("sample.ini"));
    const std::string b = Make("b.ini", tkx::test::ReadFixture("sample.ini"));
    if (!c.b.empty()) {
        ASSERT_EQ(Ctl("set " + b + " " + c.b).exit, 0);
    }
    const Outcome run = Ctl("diff " + a + " " + b);
    EXPECT_EQ(run.exit, c.lines.empty() ? 0 : 1) << run.err;
    EXPECT_EQ(run.out, c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DiffCommand,
    testing::Values(DiffCase{"Same", "", ""},
                    DiffCase{"Address", "'Server[1]=10.0.0.1:80'",
                             "Server[1]: 192.168.001.010:00080 → 010.000.000.001:00080\n"},
                    DiffCase{"EmptiedAndFilled", "Phone[1]= Phone[2]=+7000",
                             "Phone[1]: +79001234567 → \"\"\nPhone[2]: \"\" → +7000\n"},
                    DiffCase{"Switch", "GprsActive=0", "GprsActive: 1 → 0\n"}));

// A text and its encrypted copy differ in no field; --json gives the same differences.
TEST_F(Cli, DiffComparesPlainWithEncryptedAndSpeaksJson) {
    const std::string a = Make("a.ini", tkx::test::ReadFixture("sample.ini"));
    const std::string cry = dir_ + "/b.cry";
    ASSERT_EQ(Ctl("encrypt " + a + " --key k -o " + cry).exit, 0);
    // --key-b gives the key for B only; A is read as plain text.
    Outcome run = Ctl("diff " + a + " " + cry + " --key-b k");
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Ctl("diff " + a + " " + cry + " --json --key-b k").out,
              "{\"equal\": true, \"differences\": []}\n");

    // The quote inside the login must come out escaped as \" in the JSON.
    ASSERT_EQ(Ctl("set " + cry + " --key k 'Login[1]=a\"b'").exit, 0);
    run = Ctl("diff " + cry + " " + a + " --key-a k --json");
    EXPECT_EQ(run.exit, 1);
    EXPECT_EQ(run.out,
              "{\"equal\": false, \"differences\": [\n"
              "  {\"field\": \"Login[1]\", \"a\": \"a\\\"b\", \"b\": \"Тест\"}\n]}\n");

    // Each file needs its own key, so giving only --key-a leaves the encrypted B without a key and
    // exits with 2.
    EXPECT_EQ(Ctl("diff " + a + " " + cry + " --key-a k").exit, 2);  // B has no key
    EXPECT_EQ(Ctl("diff " + a + " " + cry + " --key-b wrong").exit, 5);
    EXPECT_EQ(Ctl("diff " + a).exit, 2);
    // Both keys from standard input exit with 2, because standard input can be read only once.
    EXPECT_EQ(Ctl("diff " + a + " " + cry + " --key-a - --key-b -").exit, 2);
}

}  // namespace
