/*
 * Tests ValidateAll in two forms: interactive, with a ValidationView asked about each problem in
 * turn, and silent, which corrects what it can. In the interactive form, taking the offered
 * default writes it into the record, shows it in its field and lets the pass go on. Refusing
 * focuses the offending field, stops the pass and makes it return false. The silent form runs the
 * same checks in the same order and stops at the same point, so items after that point stay
 * untouched.
 */
#include "edit/Validation.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "support/Fixtures.h"

namespace tkx::edit {
namespace {

using config::Item;
using config::T_GK_OKM_Command;

// Answers every window the same way and remembers what the pass did to the window.
class ScriptedView : public ValidationView {
public:
    // The answer given to every window; true takes the offered default.
    bool takeDefaults = true;
    // Text returned as the configuration key field; the interactive key check reads this rather
    // than the record.
    std::string keyField = "KEY";
    // The problems asked, the values shown and the fields focused, in the order the pass produced
    // them.
    std::vector<Problem> asked;
    std::vector<std::pair<FieldRef, std::string>> shown;
    std::vector<std::pair<Page, FieldRef>> focused;

    bool Ask(const Problem& problem) override {
        asked.push_back(problem);
        return takeDefaults;
    }
    void ShowValue(FieldRef field, const std::string& text) override {
        shown.emplace_back(field, text);
    }
    void FocusField(Page page, FieldRef field) override { focused.emplace_back(page, field); }
    std::string ConfigurationKeyField() const override { return keyField; }
};

// A record that passes: defaults everywhere, GPRS on, one server in use.
T_GK_OKM_Command Valid() {
    T_GK_OKM_Command record = test::ResetAllBound();
    record.At(Item::Server, 1).Text[0] = "192.168.001.010";
    return record;
}

using Setup = std::function<void(T_GK_OKM_Command&)>;

// One interactive row. Setup is applied to Valid(), takeDefaults is the view's answer and passes
// is the expected result of ValidateAll. Focus is the single field expected to get focus, if any,
// and expectedChange turns the set-up record into the one expected after the pass.
struct Case {
    const char* name;
    Setup setup;
    bool takeDefaults;
    bool passes;
    std::vector<std::string> errorsShown;  // first line of each window
    std::optional<std::pair<Page, FieldRef>> focus;
    Setup expectedChange;  // applied to the set-up record: what the pass leaves
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Interactive : public testing::TestWithParam<Case> {};

// Window texts go on after a '\r'. When there is none, find gives npos and the whole text is kept.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\r')); }

// The whole record is compared, so the test fails on a default taken where none was offered or a
// value changed after the pass stopped.
TEST_P(Interactive, AsksStopsAndFocuses) {
    const Case& c = GetParam();
    T_GK_OKM_Command record = Valid();
    c.setup(record);
    T_GK_OKM_Command expected = record;
    c.expectedChange(expected);

    ScriptedView view;
    view.takeDefaults = c.takeDefaults;
    EXPECT_EQ(ValidateAll(record, view), c.passes);
    std::vector<std::string> errors;
    for (const Problem& p : view.asked) errors.push_back(FirstLine(p.error));
    EXPECT_EQ(errors, c.errorsShown);
    if (c.focus) {
        ASSERT_EQ(view.focused.size(), 1u);
        EXPECT_EQ(view.focused[0], *c.focus);
    } else {
        EXPECT_TRUE(view.focused.empty());
    }
    EXPECT_EQ(record, expected);
}

// Index counts from 1: index 1 writes Value[0] and 2 writes Value[1], as the tests below that set
// Value directly show for the same cases.
auto Set(Item item, int k, int index, int value) {
    return [=](T_GK_OKM_Command& r) { r.At(item, k).SetValue(index, value); };
}
auto SetText(Item item, int k, std::string text) {
    return [=](T_GK_OKM_Command& r) { r.At(item, k).Text[0] = text; };
}
// The comma operator runs a and then b on the same record.
Setup Both(Setup a, Setup b) {
    return [=](T_GK_OKM_Command& r) { a(r), b(r); };
}
void Unchanged(T_GK_OKM_Command&) {}

// First lines of the error windows the rows expect, compared after FirstLine has cut the rest.
const char* kPeriod1 = "Недопустимая величина периода отправки сообщений";
const char* kAddress = "Недопустимый IP-адрес сервера для приема сообщений.";
const char* kPort = "Недопустимый номер порта сервера";
const char* kBalancePeriod = "Недопустимая величина периода проверки баланса";
const char* kBalanceCommand = "Не заданы команды для выполнения контроля баланса";

INSTANTIATE_TEST_SUITE_P(
    Table, Interactive,
    testing::Values(
        Case{"AllValid", Unchanged, false, true, {}, {}, Unchanged},
        Case{"PeriodDefaultTaken",
             Set(Item::DutyPeriods, 1, 1, 5),
             true,
             true,
             {kPeriod1},
             {},
             Set(Item::DutyPeriods, 1, 1, 30)},
        Case{"OnlyFirstProblemShown",
             Both(Set(Item::DutyPeriods, 1, 1, 5), Set(Item::AnswerWait, 1, 1, 100)),
             false,
             false,
             {kPeriod1},
             std::pair{Page::Protocol, FieldRef{FieldKind::Period, 1}},
             Unchanged},
        Case{"SecondPeriod",
             Set(Item::DutyPeriods, 1, 2, 901),
             false,
             false,
             {kPeriod1},
             std::pair{Page::Protocol, FieldRef{FieldKind::Period, 2}},
             Unchanged},
        Case{"NoAnswerCount",
             Set(Item::AnswerWait, 1, 2, 0),
             false,
             false,
             {"Недопустимая величина числа неответов"},
             std::pair{Page::Protocol, FieldRef{FieldKind::NoAnswerCount, 1}},
             Unchanged},
        Case{"AddressAbove255",
             SetText(Item::Server, 1, "300.000.000.001"),
             true,
             false,
             {kAddress},
             std::pair{Page::Gprs, FieldRef{FieldKind::ServerAddress, 1}},
             Unchanged},
        Case{"UnusedServerPortNotChecked",
             Both(SetText(Item::Server, 2, "000.000.000.000"), Set(Item::Server, 2, 2, 0)),
             true,
             true,
             {},
             {},
             Unchanged},
        Case{"ShortAddressNotChecked",
             Both(SetText(Item::Server, 2, "999.1.1.1"), Set(Item::Server, 2, 2, 0)),
             true,
             true,
             {},
             {},
             Unchanged},
        Case{"PortDefaultTaken",
             Both(SetText(Item::Server, 3, "010.000.000.000"), Set(Item::Server, 3, 2, 0)),
             true,
             true,
             {kPort},
             {},
             Set(Item::Server, 3, 2, 10001)},
        Case{"PortAboveRange",
             Set(Item::Server, 1, 2, 65536),
             false,
             false,
             {kPort},
             std::pair{Page::Gprs, FieldRef{FieldKind::ServerPort, 1}},
             Unchanged},
        Case{"GprsOffSkipsServers",
             Both(Set(Item::GprsActive, 1, 1, 0), SetText(Item::Server, 1, "999.999.999.999")),
             true,
             true,
             {},
             {},
             Unchanged},
        Case{"BalancePeriodTakesMaximum",
             Both(SetText(Item::Balance, 2, "*100#"), Set(Item::Balance, 2, 2, 49)),
             true,
             true,
             {kBalancePeriod},
             {},
             Set(Item::Balance, 2, 2, 48)},
        Case{"BalanceCommandMissing",
             Set(Item::Balance, 1, 2, 12),
             true,
             false,
             {kBalanceCommand},
             std::pair{Page::General, FieldRef{FieldKind::BalanceCode, 1}},
             Unchanged}),
    [](const auto& info) { return std::string(info.param.name); });

// The record's own FileKey is filled, yet the empty text of the key field is reported. No default
// is offered, and the focus goes to the key field on the General page.
TEST(Validation, InteractiveKeyCheckReadsTheFieldNotTheRecord) {
    T_GK_OKM_Command record = Valid();
    record.At(Item::FileKey, 1).Text[0] = "IN-RECORD";
    ScriptedView view;
    view.keyField = "";
    EXPECT_FALSE(ValidateAll(record, view));
    ASSERT_EQ(view.asked.size(), 1u);
    EXPECT_EQ(view.asked[0].error, "Не задан ключ шифрования файла конфигурации");
    EXPECT_FALSE(view.asked[0].offeredDefault);
    EXPECT_EQ(view.focused[0], (std::pair{Page::General, FieldRef{FieldKind::ConfigurationKey}}));

    T_GK_OKM_Command silent = Valid();
    EXPECT_TRUE(ValidateAll(silent));  // an empty key is never reported silently
}

// Two defaults are taken in one pass, and each is written into its field as text in check order,
// the period before the port.
TEST(Validation, TakenDefaultIsShownInTheField) {
    T_GK_OKM_Command record = Valid();
    record.At(Item::DutyPeriods).Value[0] = 5;
    record.At(Item::Server, 1).Value[1] = 0;
    ScriptedView view;
    EXPECT_TRUE(ValidateAll(record, view));
    const std::vector<std::pair<FieldRef, std::string>> expected{
        {FieldRef{FieldKind::Period, 1}, "30"}, {FieldRef{FieldKind::ServerPort, 1}, "10001"}};
    EXPECT_EQ(view.shown, expected);
}

// Each problem carries its range text and the default it offers, and six problems arise here in
// check order. The second period, for instance, has the range 30..900 and the default 90, and
// balance 1's period of 50 is offered 48.
TEST(Validation, RecommendationsCarryTheTableNumbers) {
    T_GK_OKM_Command record = Valid();
    record.At(Item::DutyPeriods).Value = {0, 0};
    record.At(Item::AnswerWait).Value = {0, 0};
    record.At(Item::Server, 1).Value[1] = 0;
    record.At(Item::Balance, 1).Text[0] = "*1#";
    record.At(Item::Balance, 1).Value[1] = 50;
    ScriptedView view;
    ValidateAll(record, view);
    std::vector<std::pair<std::string, std::optional<int>>> got;
    for (const Problem& p : view.asked) got.emplace_back(p.recommendation, p.offeredDefault);
    const std::vector<std::pair<std::string, std::optional<int>>> expected{
        {"Период отправки сообщений может быть задан\r\nв диапазоне 10..900 секунд\r\n"
         "(значение \"по-умолчанию\" - 30 секунд)",
         30},
        {"Период отправки сообщений может быть задан\r\nв диапазоне 30..900 секунд\r\n"
         "(значение \"по-умолчанию\" - 90 секунд)",
         90},
        {"Время ожидания может быть задано в диапазоне\r\n5..60 секунд "
         "(значение \"по-умолчанию\" - 5 секунд)",
         5},
        {"Допустимое число неответов может быть задано\r\nв диапазоне 1..99 "
         "(значение \"по-умолчанию\" - 5)",
         5},
        {"Номер порта должен принимать значение\r\nв диапазоне 1..65535\r\n"
         "(значение \"по-умолчанию\" - 10001)",
         10001},
        {"Период проверки баланса должен находится\r\nв диапазоне 1..48 часов "
         "(0 - баланс не проверяется)\r\n(значение \"по-умолчанию\" - 48 часов)",
         48},
    };
    EXPECT_EQ(got, expected);
}

// The silent pass puts defaults in place of bad numbers, but when it stops it returns false and
// leaves every later item as it was.
TEST(Validation, SilentPassCorrectsAndStopsWhereTheWindowWould) {
    // A freshly reset record whose slots are unbound: every number 0.
    T_GK_OKM_Command fresh;
    fresh.ResetToDefaults();
    EXPECT_TRUE(ValidateAll(fresh));
    // Both zero periods take their own defaults, 30 and 90.
    EXPECT_EQ(fresh.At(Item::DutyPeriods).Value, (std::array<std::int32_t, 2>{30, 90}));
    EXPECT_EQ(fresh.At(Item::AnswerWait).Value, (std::array<std::int32_t, 2>{5, 5}));
    EXPECT_EQ(fresh.At(Item::Server, 1).Value[1], 0);  // no address: not in use

    // A second period of 10 is below its 30..900 range, so it becomes its default of 90.
    T_GK_OKM_Command period = Valid();
    period.At(Item::DutyPeriods).Value[1] = 10;
    EXPECT_TRUE(ValidateAll(period));
    EXPECT_EQ(period.At(Item::DutyPeriods).Value[1], 90);

    // An address group above 255 stops the pass. The address is cleared to zeros written with
    // commas, while server 3's port and balance 1's period, which are checked later, keep their
    // bad values.
    T_GK_OKM_Command address = Valid();
    address.At(Item::Server, 1).Text[0] = "999.000.000.000";
    address.At(Item::Server, 2).Text[0] = "001.000.000.000";  // port 10001: fine
    address.At(Item::Server, 3).Text[0] = "001.000.000.000";
    address.At(Item::Server, 3).Value[1] = 0;
    address.At(Item::Balance, 1).Value[1] = 49;
    EXPECT_FALSE(ValidateAll(address));
    EXPECT_EQ(address.At(Item::Server, 1).Text[0], "000,000,000,000");
    EXPECT_EQ(address.At(Item::Server, 3).Value[1], 0);    // not reached
    EXPECT_EQ(address.At(Item::Balance, 1).Value[1], 49);  // not reached

    // A balance period with no command stops the pass. Its period is set to 0, and balance 2 is
    // never reached.
    T_GK_OKM_Command balance = Valid();
    balance.At(Item::Balance, 1).Value[1] = 12;
    balance.At(Item::Balance, 2).Value[1] = 49;
    EXPECT_FALSE(ValidateAll(balance));
    EXPECT_EQ(balance.At(Item::Balance, 1).Value[1], 0);
    EXPECT_EQ(balance.At(Item::Balance, 2).Value[1], 49);  // not reached

    // A port out of range takes 10001 and the pass goes on. A bad balance period is set to 0 here,
    // whereas the interactive form offered 48.
    T_GK_OKM_Command port = Valid();
    port.At(Item::Server, 1).Value[1] = 70000;
    port.At(Item::Balance, 2).Value[1] = 49;
    EXPECT_TRUE(ValidateAll(port));
    EXPECT_EQ(port.At(Item::Server, 1).Value[1], 10001);
    EXPECT_EQ(port.At(Item::Balance, 2).Value[1], 0);
}

// The predicate uses the table's range for instance 2: 48 passes, while 49 above the range and -1
// below it fail.
TEST(Validation, BalancePeriodPredicateUsesTheTableRange) {
    T_GK_OKM_Command record = Valid();
    record.At(Item::Balance, 2).Value[1] = 48;
    EXPECT_FALSE(BalancePeriodInvalid(record, 2));
    record.At(Item::Balance, 2).Value[1] = 49;
    EXPECT_TRUE(BalancePeriodInvalid(record, 2));
    record.At(Item::Balance, 2).Value[1] = -1;
    EXPECT_TRUE(BalancePeriodInvalid(record, 2));
}

}  // namespace
}  // namespace tkx::edit
