/*
 * Tests the configuration record: its slot order and names, lookup of a slot by item and instance,
 * resetting to defaults, binding a slot to an item, the 1-based slot accessors, the per-item range
 * rule, and the parameter table's comment lines and kind words. Slots are reached both by index
 * into Slots and through Find or At. The table order checked first is what lets the other tests
 * name slots by number.
 */
#include "config/Command.h"

#include <gtest/gtest.h>

namespace tkx::config {
namespace {

TEST(Record, SlotsStandInTableOrderWithTheirNames) {
    const char* names[kSlotCount] = {
        "FileRead",    "FileKey[1]",    "FileKey[2]",    "SmsPassword",   "Phone[1]",
        "Phone[2]",    "Balance[1]",    "Balance[2]",    "Encryption",    "GprsActive",
        "Identifier",  "ChannelKey[1]", "ChannelKey[2]", "ChannelKey[3]", "ChannelKey[4]",
        "Apn[1]",      "Apn[2]",        "Login[1]",      "Login[2]",      "Password[1]",
        "Password[2]", "DutyPeriods",   "AnswerWait",    "Server[1]",     "Server[2]",
        "Server[3]"};
    for (int i = 0; i < kSlotCount; ++i) EXPECT_EQ(SlotName(i), names[i]) << i;

    // Find returns a pointer into Slots or nullptr. Single-slot DutyPeriods answers to both
    // instance 0 and 1, Phone has only instances 1 and 2, and Header has no slot at all.
    T_GK_OKM_Command record;
    EXPECT_EQ(record.Find(Item::Server, 3), &record.Slots[25]);
    EXPECT_EQ(record.Find(Item::DutyPeriods, 0), &record.Slots[21]);
    EXPECT_EQ(record.Find(Item::DutyPeriods, 1), &record.Slots[21]);
    EXPECT_EQ(record.Find(Item::DutyPeriods, 2), nullptr);
    EXPECT_EQ(record.Find(Item::Phone, 0), nullptr);
    EXPECT_EQ(record.Find(Item::Phone, 3), nullptr);
    EXPECT_EQ(record.Find(Item::Header, 0), nullptr);
}

// A fresh record has no slot bound, so reset clears every command number, value and text. The one
// exception is GprsActive, whose first value becomes 1.
TEST(Record, ResetOfAFreshRecordLeavesOnlyGprsPermitted) {
    T_GK_OKM_Command record;
    record.ResetToDefaults();
    for (int i = 0; i < kSlotCount; ++i) {
        const TCommand& slot = record.Slots[i];
        const int expectedFirst = ItemOfSlot(i) == Item::GprsActive ? 1 : 0;
        EXPECT_EQ(slot.Command, 0) << SlotName(i);
        EXPECT_EQ(slot.Value[0], expectedFirst) << SlotName(i);
        EXPECT_EQ(slot.Value[1], 0) << SlotName(i);
        EXPECT_TRUE(slot.Text[0].empty() && slot.Text[1].empty()) << SlotName(i);
    }
}

// Bound slots take their item's defaults on reset, for example periods 30 and 90, server port
// 10001 and an empty address. Their command number and instance index survive the reset.
TEST(Record, ResetGivesBoundSlotsTheirItemDefaultsAndKeepsThemBound) {
    T_GK_OKM_Command record;
    TCommand& periods = record.At(Item::DutyPeriods);
    periods.Bind(Item::DutyPeriods);
    periods.Value = {600, 60};
    periods.Index = 7;
    TCommand& server = record.At(Item::Server, 2);
    server.Bind(Item::Server);
    server.Text[0] = "1,2,3,4";
    server.Value[1] = 80;

    record.ResetToDefaults();
    EXPECT_EQ(periods.Value, (std::array<std::int32_t, 2>{30, 90}));
    EXPECT_EQ(periods.Command, static_cast<int>(Item::DutyPeriods));
    EXPECT_EQ(periods.Index, 7);
    EXPECT_EQ(server.Value[1], 10001);
    EXPECT_TRUE(server.Text[0].empty());
}

// Accessors count from 1: GetText(1) reads Text[0] and SetValue(2, ...) writes Value[1]. Setters
// ignore indexes outside 1 and 2, and getters read them as 0 or an empty text, as the comparison
// with the saved copy confirms.
TEST(Slot, BindKeepsTextsAndIndexOutOfRangeAccessIsInert) {
    TCommand slot;
    slot.Text[0] = "keep";
    slot.Index = 2;
    slot.Bind(Item::AnswerWait);
    EXPECT_EQ(slot.Value, (std::array<std::int32_t, 2>{5, 5}));
    EXPECT_EQ(slot.GetText(1), "keep");
    EXPECT_EQ(slot.GetIndex(), 2);

    const TCommand before = slot;
    slot.SetValue(3, 42);
    slot.SetValue(0, 42);
    slot.SetText(3, "x");
    EXPECT_EQ(slot, before);
    EXPECT_EQ(slot.GetValue(3), 0);
    EXPECT_EQ(slot.GetValue(-1), 0);
    EXPECT_EQ(slot.GetText(3), "");
    slot.SetValue(2, 9);
    EXPECT_EQ(slot.GetValue(2), 9);
}

// Values put into a bound slot, and the pair expected after ApplyRangeRule.
struct RangeCase {
    Item item;
    std::int32_t stored1, stored2;
    std::int32_t kept1, kept2;
};

void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << Row(c.item).Key << " " << c.stored1 << "/" << c.stored2;
}

class RangeRule : public testing::TestWithParam<RangeCase> {};

TEST_P(RangeRule, OutOfRangeNumbersTakeDefaults) {
    const RangeCase& c = GetParam();
    TCommand slot;
    slot.Bind(c.item);
    slot.Value = {c.stored1, c.stored2};
    ApplyRangeRule(slot);
    EXPECT_EQ(slot.Value[0], c.kept1);
    EXPECT_EQ(slot.Value[1], c.kept2);
}

// Periods 5/90 become 30/90 and 901/901 become 30/90, while 10/900 stand. A balance second value
// of 49 becomes 0 but 48 stays. GprsActive 7 and Encryption 2 both become 1. Server ports and file
// keys are kept as stored.
INSTANTIATE_TEST_SUITE_P(
    Table, RangeRule,
    testing::Values(
        RangeCase{Item::DutyPeriods, 5, 90, 30, 90}, RangeCase{Item::DutyPeriods, 901, 901, 30, 90},
        RangeCase{Item::DutyPeriods, 10, 900, 10, 900},
        RangeCase{Item::DutyPeriods, 900, 30, 900, 30}, RangeCase{Item::AnswerWait, 4, 100, 5, 5},
        RangeCase{Item::AnswerWait, 60, 1, 60, 1}, RangeCase{Item::Server, 0, 0, 0, 0},
        RangeCase{Item::Server, 0, 70000, 0, 70000}, RangeCase{Item::Balance, 0, 49, 0, 0},
        RangeCase{Item::Balance, 0, 48, 0, 48}, RangeCase{Item::GprsActive, 7, 0, 1, 0},
        RangeCase{Item::GprsActive, 4, 0, 4, 0}, RangeCase{Item::Encryption, 2, 0, 1, 0},
        RangeCase{Item::FileKey, 5, 5, 5, 5}));

// Every table row's comment line must be exactly kCommentWidth bytes long. Kind words are compared
// as plain 16-bit numbers, with 0 for FileRead.
TEST(ParamTable, CommentLinesAre45CharactersOfWindows1251) {
    for (int row = 0; row < kItemCount; ++row) {
        EXPECT_EQ(CommentLine(static_cast<Item>(row)).size(), kCommentWidth) << row;
    }
    EXPECT_EQ(CommentLine(Item::Encryption).substr(0, 4), "; \xcd\xe0");  // "; На"
    EXPECT_EQ(KindWord(Row(Item::FileKey)), 0x0302);
    EXPECT_EQ(KindWord(Row(Item::Server)), 0x0203);
    EXPECT_EQ(KindWord(Row(Item::FileRead)), 0x0000);
}

}  // namespace
}  // namespace tkx::config
