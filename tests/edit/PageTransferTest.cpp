/*
 * Tests moving values between a T_GK_OKM_Command record and the window's FieldTexts.
 * RecordToWindow and WindowToRecord cover every page, GprsToWindow and GprsToRecord cover the GPRS
 * page, and GeneralToRecord covers the general page. Each table case sets one record value, checks
 * the text it shows as, stores the texts back and checks the record. Other tests cover the GPRS
 * box, slot binding, normalisation in SetText and the ThroughWindow round trip.
 */
#include "edit/PageTransfer.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/Fixtures.h"

namespace tkx::edit {
namespace {

using config::Item;
using config::T_GK_OKM_Command;

// One record value, the field text it is shown as, and what storing the field gives back.
struct ShowCase {
    const char* name;
    // Changes the record after the reset; storedBack then checks the record once the texts are
    // stored again.
    std::function<void(T_GK_OKM_Command&)> set;
    FieldRef field;
    std::string shown;
    std::function<bool(const T_GK_OKM_Command&)> storedBack;
};

void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.name; }

class Shown : public testing::TestWithParam<ShowCase> {};

TEST_P(Shown, InTheFieldAndBack) {
    const ShowCase& c = GetParam();
    // ResetAllBound gives a record whose slots are already bound, unlike the default-constructed
    // record in BindsTheSlotsItStores.
    T_GK_OKM_Command record = test::ResetAllBound();
    c.set(record);
    FieldTexts fields;
    RecordToWindow(record, fields);
    EXPECT_EQ(fields.Text(c.field), c.shown);
    WindowToRecord(fields, record);
    // On failure the whole record is printed, since the predicate alone does not say which value
    // differs.
    EXPECT_TRUE(c.storedBack(record)) << testing::PrintToString(record);
}

// Compares the first text of slot k of the item.
std::function<bool(const T_GK_OKM_Command&)> TextIs(Item item, int k, std::string text) {
    return [=](const T_GK_OKM_Command& r) { return r.At(item, k).Text[0] == text; };
}
// The value index i is one-based, so ValueIs(Item::Server, 2, 2, 80) checks Value[1].
std::function<bool(const T_GK_OKM_Command&)> ValueIs(Item item, int k, int i, int v) {
    return [=](const T_GK_OKM_Command& r) { return r.At(item, k).Value[i - 1] == v; };
}

INSTANTIATE_TEST_SUITE_P(
    Table, Shown,
    testing::Values(ShowCase{"IdentifierShort",
                             [](auto& r) { r.At(Item::Identifier).Text[0] = "12ab"; },
                             {FieldKind::Identifier},
                             "12ab-0000-0000",
                             TextIs(Item::Identifier, 1, "12ab00000000")},
                    ShowCase{"IdentifierZeroesInPlace",
                             [](auto& r) { r.At(Item::Identifier).Text[0] = "12-AB-CD"; },
                             {FieldKind::Identifier},
                             "120A-B0CD-0000",
                             TextIs(Item::Identifier, 1, "120AB0CD0000")},
                    ShowCase{"EmptyKeyRow",
                             [](auto& r) { r.At(Item::ChannelKey, 3).Text[0] = ""; },
                             {FieldKind::KeyRow, 3},
                             "00-00-00-00-00-00-00-00",
                             TextIs(Item::ChannelKey, 3, "0000000000000000")},
                    ShowCase{"AddressByPosition",
                             [](auto& r) { r.At(Item::Server, 1).Text[0] = "192.168.1.10"; },
                             {FieldKind::ServerAddress, 1},
                             "192.168.101.000",
                             TextIs(Item::Server, 1, "192.168.101.000")},
                    ShowCase{"PortPadded",
                             [](auto& r) { r.At(Item::Server, 2).Value[1] = 80; },
                             {FieldKind::ServerPort, 2},
                             "00080",
                             ValueIs(Item::Server, 2, 2, 80)},
                    ShowCase{"PortCut",
                             [](auto& r) { r.At(Item::Server, 2).Value[1] = 123456; },
                             {FieldKind::ServerPort, 2},
                             "12345",
                             ValueIs(Item::Server, 2, 2, 12345)},
                    ShowCase{"ApnCommas",
                             [](auto& r) { r.At(Item::Apn, 1).Text[0] = "x,y,z"; },
                             {FieldKind::Apn, 1},
                             "x.y.z",
                             TextIs(Item::Apn, 1, "x.y.z")},
                    ShowCase{"EmptySmsPassword",
                             [](auto& r) { r.At(Item::SmsPassword).Text[0] = ""; },
                             {FieldKind::SmsPassword},
                             "00000",
                             TextIs(Item::SmsPassword, 1, "00000")},
                    ShowCase{"PeriodPadded",
                             [](auto& r) { r.At(Item::DutyPeriods).Value[1] = 90; },
                             {FieldKind::Period, 2},
                             "090",
                             ValueIs(Item::DutyPeriods, 1, 2, 90)},
                    ShowCase{"BalancePeriod",
                             [](auto& r) { r.At(Item::Balance, 2).Value[1] = 7; },
                             {FieldKind::BalancePeriod, 2},
                             "07",
                             ValueIs(Item::Balance, 2, 2, 7)},
                    ShowCase{"TextsKeptExactly",
                             [](auto& r) { r.At(Item::FileKey, 2).Text[0] = " Ab c "; },
                             {FieldKind::OldKey},
                             " Ab c ",
                             TextIs(Item::FileKey, 2, " Ab c ")}),
    [](const auto& info) { return std::string(info.param.name); });

// With GprsActive 0 in the record, GprsToRecord leaves the APN and the port as the reset record
// had them.
TEST(GprsTransfer, InactiveBoxStoresNothing) {
    T_GK_OKM_Command record = test::ResetAllBound();
    record.At(Item::GprsActive).Value[0] = 0;
    FieldTexts fields;
    GprsToWindow(record, fields);
    EXPECT_FALSE(fields.GprsActive());
    fields.SetText({FieldKind::Apn, 1}, "internet");
    fields.SetText({FieldKind::ServerPort, 3}, "80");
    GprsToRecord(fields, record);
    EXPECT_EQ(record.At(Item::Apn, 1).Text[0], "");
    EXPECT_EQ(record.At(Item::Server, 3).Value[1],
              test::ResetAllBound().At(Item::Server, 3).Value[1]);

    // The texts still show the box unchecked, yet the texts are now stored, so the record's
    // GprsActive value decides here. The unpadded "80" is stored as 80.
    record.At(Item::GprsActive).Value[0] = 1;  // the box checked again
    GprsToRecord(fields, record);
    EXPECT_EQ(record.At(Item::Apn, 1).Text[0], "internet");
    EXPECT_EQ(record.At(Item::Server, 3).Value[1], 80);
}

// Any positive GprsActive value checks the box, 2 included, even over a box set false beforehand.
TEST(GprsTransfer, AnyPositiveValueChecksTheBox) {
    T_GK_OKM_Command record = test::ResetAllBound();
    record.At(Item::GprsActive).Value[0] = 2;
    FieldTexts fields;
    fields.SetGprsActive(false);
    GprsToWindow(record, fields);
    EXPECT_TRUE(fields.GprsActive());
}

// Storing into a default-constructed record sets each slot's Command to its item number, for the
// slots written and for SmsPassword too.
TEST(GeneralTransfer, BindsTheSlotsItStores) {
    T_GK_OKM_Command record;  // nothing bound
    FieldTexts fields;
    fields.SetText({FieldKind::BalancePeriod, 1}, "12");
    fields.SetText({FieldKind::BalanceCode, 1}, "*100#");
    GeneralToRecord(fields, record);
    const config::TCommand& balance = record.At(Item::Balance, 1);
    EXPECT_EQ(balance.Command, static_cast<int>(Item::Balance));
    EXPECT_EQ(balance.Text[0], "*100#");
    EXPECT_EQ(balance.Value[1], 12);
    EXPECT_EQ(record.At(Item::SmsPassword).Command, static_cast<int>(Item::SmsPassword));
}

// A fresh FieldTexts shows the blank mask, and SetText applies the field's format. Login text is
// kept exactly, spaces and all.
TEST(FieldTexts, SettingATextNormalisesIt) {
    FieldTexts fields;
    EXPECT_EQ(fields.Text({FieldKind::Identifier}), "0000-0000-0000");
    fields.SetText({FieldKind::Period, 1}, "1234");
    EXPECT_EQ(fields.Text({FieldKind::Period, 1}), "123");
    fields.SetText({FieldKind::Login, 2}, " any text ");
    EXPECT_EQ(fields.Text({FieldKind::Login, 2}), " any text ");
}

// The record goes to the window and back: the identifier is padded to twelve digits, the
// SmsPassword comes out as "00000" and the duty period reads 30.
TEST(ThroughWindow, ReadsTheRecordAsTheWindowWouldSaveIt) {
    T_GK_OKM_Command record = test::ResetAllBound();
    record.At(Item::Identifier).Text[0] = "ab";
    record.At(Item::DutyPeriods).Value[0] = 5;  // out of range: silently corrected first
    ThroughWindow(record);
    EXPECT_EQ(record.At(Item::Identifier).Text[0], "ab0000000000");
    EXPECT_EQ(record.At(Item::DutyPeriods).Value[0], 30);
    EXPECT_EQ(record.At(Item::SmsPassword).Text[0], "00000");
}

}  // namespace
}  // namespace tkx::edit
