/*
 * Tests the configuration reader against the record it fills. A parameterised table pairs input
 * texts with the change each should make to a reset record. Further tests check that Parse leaves
 * entries absent from the text alone, that one lexer can be reused across texts, that a WriteText
 * round trip holds, and that the identifier-only readers agree with a full reading. Read and every
 * expectation start differently, one from a fresh record and the other from ResetToDefaults. So
 * the full reading is tested as supplying defaults and then storing entries.
 */
#include "config/ConfigReader.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <random>
#include <string_view>

#include "config/ConfigWriter.h"
#include "support/Fixtures.h"

namespace tkx::config {
namespace {

using Expect = std::function<void(T_GK_OKM_Command&)>;

// The record is left unreset here. The cases still compare the result with a reset record, so
// ReadConfiguration must itself supply the defaults for slots the text does not name.
T_GK_OKM_Command Read(const std::string& text) {
    T_GK_OKM_Command record;
    TLexPipe lexer;
    ReadConfiguration(lexer, text, record);
    return record;
}

// What the reader stores for an entry: the slot bound, with its instance number and values.
Expect Stored(Item item, int instance, std::string text, int v1, int v2) {
    return [=](T_GK_OKM_Command& r) {
        // Single-slot items are given instance 0: At maps that to their one slot, while Index
        // keeps 0. The whole value pair and the first text are replaced. For example,
        // Stored(Item::Phone, 2, "7", 0, 0) gives Phone[2] command Phone, index 2, values 0/0 and
        // text "7".
        TCommand& slot = r.At(item, instance == 0 ? 1 : instance);
        slot.Command = static_cast<std::uint8_t>(item);
        slot.Index = instance;
        slot.Value = {v1, v2};
        slot.Text[0] = text;
    };
}

// Used for inputs the reader must reject or ignore, which leave the reset record unchanged.
Expect Nothing() {
    return [](T_GK_OKM_Command&) {};
}

struct ReadCase {
    const char* name;
    std::string input;
    Expect expect;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class Reader : public testing::TestWithParam<ReadCase> {};

// Comparing whole records also catches a stray write to any slot the case does not name.
TEST_P(Reader, StoresExactlyTheWellFormedEntries) {
    T_GK_OKM_Command expected;
    expected.ResetToDefaults();
    GetParam().expect(expected);
    EXPECT_EQ(Read(GetParam().input), expected);
}

// Padding of blanks ending in a dollar sign before CR LF; text values stop before it.
const std::string kPad = "                              $\r\n";

// The rules these cases fix include the following. Keys ignore case and trailing letters. Phone
// entries with instance 0, 3, a missing instance or a huge one are dropped, while ph01 reads as 1.
// A point splits a value pair, so a dotted server address keeps only its first part. A six-digit
// port or a double minus drops the entry. A semicolon or NUL ends a value, and file keys keep
// inner blanks. A later entry replaces an earlier one whole, and range rules apply as entries are
// stored.
INSTANTIATE_TEST_SUITE_P(EdgeCases, Reader,
                         testing::Values(ReadCase{"Empty", "", Nothing()},
                                         ReadCase{"KeyCaseIgnored", "PH1-123\r\n",
                                                  Stored(Item::Phone, 1, "123", 0, 0)},
                                         ReadCase{"InstanceZero", "ph0-123\r\n", Nothing()},
                                         ReadCase{"InstanceTooHigh", "ph3-123\r\n", Nothing()},
                                         ReadCase{"InstanceMissing", "ph-123\r\n", Nothing()},
                                         ReadCase{"InstanceHuge", "ph99999999999999-1\r\n",
                                                  Nothing()},
                                         ReadCase{"InstanceLeadingZero", "ph01-5\r\n",
                                                  Stored(Item::Phone, 1, "5", 0, 0)},
                                         ReadCase{"Periods", "gd-600.060" + kPad,
                                                  Stored(Item::DutyPeriods, 0, "", 600, 60)},
                                         ReadCase{"PeriodsOutOfRange", "gd-5.5\r\n",
                                                  Stored(Item::DutyPeriods, 0, "", 30, 90)},
                                         ReadCase{"PeriodsEmpty", "gd-$\r\n",
                                                  Stored(Item::DutyPeriods, 0, "", 30, 90)},
                                         ReadCase{"PeriodsBadSecond", "gd-030.abc\r\n", Nothing()},
                                         ReadCase{"KeySuffixIgnored", "gdx-600.060\r\n",
                                                  Stored(Item::DutyPeriods, 0, "", 600, 60)},
                                         ReadCase{"Server", "gs1-192,168,1,1.10001\r\n",
                                                  Stored(Item::Server, 1, "192,168,1,1", 0, 10001)},
                                         ReadCase{"ServerUnused", "gs1-.\r\n",
                                                  Stored(Item::Server, 1, "", 0, 0)},
                                         ReadCase{"ServerWithPoints", "gs1-10.0.0.1.80\r\n",
                                                  Stored(Item::Server, 1, "10", 0, 0)},
                                         ReadCase{"PortOfSixDigits", "gs1-1,2,3,4.123456\r\n",
                                                  Nothing()},
                                         ReadCase{"Balance", "cb1-*100#.05\r\n",
                                                  Stored(Item::Balance, 1, "*100#", 0, 5)},
                                         ReadCase{"BalanceEmpty", "cb2-.00\r\n",
                                                  Stored(Item::Balance, 2, "", 0, 0)},
                                         ReadCase{"BalanceTooLong", "cb1-*1#.49\r\n",
                                                  Stored(Item::Balance, 1, "*1#", 0, 0)},
                                         ReadCase{"KeyTakesTheLine", "ks1-AB12-CD34-EF56" + kPad,
                                                  Stored(Item::FileKey, 1, "AB12-CD34-EF56", 0, 0)},
                                         ReadCase{"KeyKeepsInnerSpace", "ks2-ab cd.e" + kPad,
                                                  Stored(Item::FileKey, 2, "ab cd.e", 0, 0)},
                                         ReadCase{"KeyWithoutLineEnd", "gi-1\r\nks1-ABC",
                                                  Stored(Item::Identifier, 0, "1", 0, 0)},
                                         ReadCase{"GprsMode", "sm-3\r\n",
                                                  Stored(Item::GprsActive, 0, "", 3, 0)},
                                         ReadCase{"GprsModeOutOfRange", "sm-7\r\n",
                                                  Stored(Item::GprsActive, 0, "", 1, 0)},
                                         ReadCase{"DoubleMinus", "sm--1\r\n", Nothing()},
                                         ReadCase{"CommentEndsValue", "ph1-12;34\r\n",
                                                  Stored(Item::Phone, 1, "12", 0, 0)},
                                         ReadCase{"CommentLine", "; gd-600.060$\r\n", Nothing()},
                                         ReadCase{"LaterEntryWins", "gi-1111\r\ngi-2222\r\n",
                                                  Stored(Item::Identifier, 0, "2222", 0, 0)},
                                         ReadCase{"LaterEntryReplacesWhole",
                                                  "cb1-*1#.05\r\ncb1-.00\r\n",
                                                  Stored(Item::Balance, 1, "", 0, 0)},
                                         ReadCase{"CommaRetriesKey", "ph1,-123\r\n",
                                                  Stored(Item::Phone, 1, "123", 0, 0)},
                                         ReadCase{"PointRetriesKey", "ph1.-123\r\n",
                                                  Stored(Item::Phone, 1, "123", 0, 0)},
                                         // A text value ends at the padding and keeps none of it.
                                         ReadCase{"PaddedTextWithoutPadding", "!!-12345" + kPad,
                                                  Stored(Item::SmsPassword, 0, "12345", 0, 0)},
                                         ReadCase{"PaddedEmptyText", "!!-" + kPad,
                                                  Stored(Item::SmsPassword, 0, "", 0, 0)},
                                         ReadCase{
                                             "OneBlankEmptyText", "!!- $\r\n",
                                             Stored(Item::SmsPassword, 0, "", 0, 0)},
                                         ReadCase{"BlankBeforeLineEnd", "ph1-+7123 \r\n",
                                                  Stored(Item::Phone, 1, "+7123", 0, 0)},
                                         ReadCase{"CrLfWithoutPadding", "ph1-+7123\r\nph2-5 \n",
                                                  [](T_GK_OKM_Command& r) {
                                                      // LF alone also ends a line, and the blank before it
                                                      // is dropped.
                                                      Stored(Item::Phone, 1, "+7123", 0, 0)(r);
                                                      Stored(Item::Phone, 2, "5", 0, 0)(r);
                                                  }},
                                         ReadCase{"BlankInFrontStays", "ph1- 12" + kPad,
                                                  Stored(Item::Phone, 1, " 12", 0, 0)},
                                         ReadCase{"TabAtEndStays", "gl1-a\t" + kPad,
                                                  Stored(Item::Login, 1, "a\t", 0, 0)},
                                         ReadCase{
                                             "LineOf45", "gl2-" + std::string(41, 'x') + "$\r\n",
                                             Stored(Item::Login, 2, std::string(41, 'x'), 0, 0)},
                                         ReadCase{
                                             "FullLineTextHasNoSpace",
                                             "!!-" + std::string(42, 'x') + "$\r\n",
                                             Stored(Item::SmsPassword, 0, std::string(42, 'x'), 0,
                                                    0)},
                                         ReadCase{"MarkerNotStored", "fe" + kPad, Nothing()},
                                         ReadCase{"MarkerWithValue", "fe-\r\n",
                                                  Stored(Item::FileRead, 0, "", 0, 0)},
                                         ReadCase{"NulEndsText",
                                                  std::string("gi-AB\0gd-600.060\r\n", 18),
                                                  Stored(Item::Identifier, 0, "AB", 0, 0)},
                                         ReadCase{"TabStartsAWord", "\tgd-600.060\r\n", Nothing()},
                                         ReadCase{"LineEndOnlyLf", "gi-AB\nph2-7\n",
                                                  [](T_GK_OKM_Command& r) {
                                                      // Lines ended by LF only are read the same way as CR
                                                      // LF lines.
                                                      Stored(Item::Identifier, 0, "AB", 0, 0)(r);
                                                      Stored(Item::Phone, 2, "7", 0, 0)(r);
                                                  }}),
                         [](const auto& info) { return std::string(info.param.name); });

// Parse is called directly, so no reset happens. Login[1]'s text, absent from the input, must
// survive while Login[2] takes the new one.
TEST(Reader, EntriesAbsentFromTheTextKeepTheirValues) {
    T_GK_OKM_Command record = test::ResetAllBound();
    record.At(Item::Login, 1).Text[0] = "kept";
    TLexPipe lexer;
    lexer.Load("gl2-new\r\n");
    Parse(lexer, record);
    EXPECT_EQ(record.At(Item::Login, 1).Text[0], "kept");
    EXPECT_EQ(record.At(Item::Login, 2).Text[0], "new");
}

// The first text ends inside a file key entry without a line end, so nothing is stored. The second
// text must start clean rather than continue that entry, and its leading point gives no key. Both
// readings therefore leave the record at defaults.
TEST(Reader, LexerIsReusableAcrossTexts) {
    T_GK_OKM_Command record;
    TLexPipe lexer;
    ReadConfiguration(lexer, "ks1-ABC", record);  // ends inside an entry
    ReadConfiguration(lexer, ".-5\r\n", record);  // a point at the start carries no key
    T_GK_OKM_Command expected;
    expected.ResetToDefaults();
    EXPECT_EQ(record, expected);
}

// What the reader gives back for a record the writer wrote: every slot bound with its instance
// number except the bare marker, commas in addresses, texts as written whether their line was
// padded or not. A balance period without its code and the port of an unused server are not
// written, and read as 0.
T_GK_OKM_Command ExpectedReadBack(const T_GK_OKM_Command& written) {
    T_GK_OKM_Command expected = written;
    for (int i = 0; i < kSlotCount; ++i) {
        const Item item = ItemOfSlot(i);
        TCommand& slot = expected.Slots[i];
        // The bare marker is expected back as an empty, unbound slot.
        if (item == Item::FileRead) {
            slot = TCommand{};
            continue;
        }
        // Counted items carry their 1-based instance. For example, slot 25 is Server[3] and
        // FirstSlot(Server) is 23, giving 25 - 23 + 1 = 3. Single-slot items carry 0.
        slot.Index = Row(item).Count > 0 ? i - FirstSlot(item) + 1 : 0;
        std::string& text = slot.Text[0];
        if ((item == Item::Balance || item == Item::Server) &&
            text.find_first_not_of(".0") == std::string::npos) {
            slot.Value[1] = 0;
        }
        if (item == Item::Apn || item == Item::Server) {
            // A point in the read text would end the value, as the ServerWithPoints case shows, so
            // APNs and addresses are expected with commas.
            std::replace(text.begin(), text.end(), '.', ',');
        }
    }
    // Both round trips below expect 1 here, including the record that sets it to 0 before writing.
    expected.At(Item::Encryption).Value[0] = 1;
    return expected;
}

TEST(Reader, ReadsBackWhatTheWriterWrote) {
    // The values below hit the reader's rules: a key with a blank, a password with a comma, a
    // dotted server address with leading zeros, a line of 45 and more, and the largest port.
    T_GK_OKM_Command record = test::ResetAllBound();
    record.At(Item::FileKey, 1).Text[0] = "NEWKEY-0001";
    record.At(Item::FileKey, 2).Text[0] = "OLD KEY";
    record.At(Item::SmsPassword).Text[0] = "A1b2C";
    record.At(Item::Phone, 1).Text[0] = "+79990001122";
    record.At(Item::Balance, 1).Text[0] = "*100#";
    record.At(Item::Balance, 1).Value[1] = 24;
    record.At(Item::Encryption).Value[0] = 0;
    record.At(Item::GprsActive).Value[0] = 0;
    record.At(Item::Identifier).Text[0] = "0123456789AB";
    for (int k = 1; k <= 4; ++k)
        record.At(Item::ChannelKey, k).Text[0] = "00112233445566F" + std::to_string(k);
    record.At(Item::Apn, 1).Text[0] = "internet.example.ru";
    record.At(Item::Login, 2).Text[0] = "user-name";
    record.At(Item::Password, 2).Text[0] = "pa,ss";
    record.At(Item::DutyPeriods).Value = {600, 60};
    record.At(Item::AnswerWait).Value = {30, 3};
    record.At(Item::Server, 1).Text[0] = "192.168.001.010";
    record.At(Item::Server, 1).Value[1] = 80;
    record.At(Item::Server, 3).Text[0] = std::string(41, '1');  // a line of 45 and more
    record.At(Item::Server, 3).Value[1] = 65535;

    EXPECT_EQ(Read(WriteText(record)), ExpectedReadBack(record));
    // The second round trip checks the fixture record on its own, with none of the texts set
    // above.
    EXPECT_EQ(Read(WriteText(test::ResetAllBound())), ExpectedReadBack(test::ResetAllBound()));
}

// The list reads only the identifier of a plain text, and only the lines that can hold one: it
// must be what the whole reading stores,
// for the writer's own texts with more identifier lines anywhere, and for texts made of the
// pieces the grammar turns on (keys in either case, line ends of every kind, comments, points,
// commas, minus signs, blanks, long digit runs).
TEST(Reader, IdentifierAloneIsWhatTheWholeReadingStores) {
    T_GK_OKM_Command written = test::ResetAllBound();
    written.At(Item::Identifier).Text[0] = "0123456789AB";
    const std::string text = WriteText(written);
    // Holds 34 fixed pieces. The NUL piece is built with an explicit length because a literal
    // would end at it.
    static constexpr std::array<std::string_view, 34> kPieces{"gi",
                                                              "GI",
                                                              "gI",
                                                              "gi-",
                                                              "-",
                                                              "--",
                                                              ".",
                                                              ",",
                                                              ";",
                                                              "$",
                                                              "\r",
                                                              "\n",
                                                              "\r\n",
                                                              " ",
                                                              "  ",
                                                              "1",
                                                              "12",
                                                              "123456",
                                                              "0000",
                                                              "ABCDEF",
                                                              "x y",
                                                              "gd-",
                                                              "cb1-",
                                                              "ks1-",
                                                              "ks2",
                                                              "gs3-",
                                                              "gk4-",
                                                              "ph",
                                                              "!!-",
                                                              "-.",
                                                              "777777777777",
                                                              std::string_view("\0", 1),
                                                              "ce-1",
                                                              "gt-05.05"};
    // The fixed seed keeps all 20000 rounds the same on every run, so a failing input can be
    // rerun.
    std::mt19937 random(21);
    TLexPipe lexer;
    for (int round = 0; round < 20000; ++round) {
        std::string input;
        // Even rounds insert one to four pieces into the writer's text at random positions. Odd
        // rounds join one to forty pieces into a text of their own.
        if (round % 2 == 0) {
            // The writer's text with pieces put in at a few places.
            input = text;
            for (int n = static_cast<int>(random() % 4); n >= 0; --n) {
                input.insert(random() % (input.size() + 1), kPieces[random() % kPieces.size()]);
            }
        } else {
            for (int n = static_cast<int>(random() % 40); n >= 0; --n) {
                input += kPieces[random() % kPieces.size()];
            }
        }
        // The full Read is the reference that each identifier reader must equal.
        const std::string whole = Read(input).At(Item::Identifier).Text[0];
        // ParseIdentifier needs the lexer loaded first. ReadIdentifier then gets the text and the
        // same lexer that ParseIdentifier has just used, so its result must not depend on the
        // lexer's earlier state.
        lexer.Load(input);
        EXPECT_EQ(ParseIdentifier(lexer), whole) << "input: " << input;
        EXPECT_EQ(ReadIdentifier(lexer, input), whole) << "input: " << input;
        // Stops at the first failing round so one broken rule does not print thousands of
        // failures.
        if (HasFailure()) break;
    }
}

}  // namespace
}  // namespace tkx::config
