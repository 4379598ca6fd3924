/*
 * Implements slot access for the configuration record: each item owns a run of adjacent slots, and
 * the start of each run is worked out at compile time from SlotCount. Find and At turn an item and
 * instance into a record position, while ItemOfSlot and SlotName go the other way. Reset, Bind and
 * ApplyRangeRule take their defaults and bounds from the item's ParamTable row.
 */
#include "config/Command.h"

namespace tkx::config {
namespace {

// Slot names by item, in table order.
constexpr std::array<std::string_view, kItemCount> kSlotBaseName{
    "",           "FileRead",    "FileKey",    "SmsPassword", "Phone", "Balance",
    "Encryption", "GprsActive",  "Identifier", "ChannelKey",  "Apn",   "Login",
    "Password",   "DutyPeriods", "AnswerWait", "Server",
};

// Running sum of group sizes: row 0 starts at position 0, row 1 starts at SlotCount(row 0), and
// each later row starts where the group before it ends.
constexpr std::array<int, kItemCount> kFirstSlot = [] {
    std::array<int, kItemCount> first{};
    int next = 0;
    for (int row = 0; row < kItemCount; ++row) {
        first[row] = next;
        next += SlotCount(static_cast<Item>(row));
    }
    return first;
}();

// The groups must fill exactly the 26 record slots, so any table change that alters a count
// without resizing the record stops the build.
static_assert(kFirstSlot[kItemCount - 1] + SlotCount(Item::Server) == kSlotCount);

bool InRange(std::int32_t v, std::int32_t min, std::int32_t max) { return v >= min && v <= max; }

}  // namespace

void TCommand::Bind(Item item) {
    const TParamImage& row = Row(item);
    Command = static_cast<std::uint8_t>(item);
    Value = {row.Def1, row.Def2};
}

void TCommand::Reset() {
    // A Command number past the table falls back to row 0, whose defaults are zeros.
    const TParamImage& row = ParamTable[Command < kItemCount ? Command : 0];
    Value = {row.Def1, row.Def2};
    Text = {};
}

// Indices are 1-based, so 1 maps to Value[0] and 2 maps to Value[1].
std::int32_t TCommand::GetValue(int i) const { return i == 1 || i == 2 ? Value[i - 1] : 0; }

void TCommand::SetValue(int i, std::int32_t v) {
    if (i == 1 || i == 2) Value[i - 1] = v;
}

const std::string& TCommand::GetText(int i) const {
    static const std::string empty;
    return i == 1 || i == 2 ? Text[i - 1] : empty;
}

void TCommand::SetText(int i, std::string s) {
    if (i == 1 || i == 2) Text[i - 1] = std::move(s);
}

int FirstSlot(Item item) { return kFirstSlot[static_cast<int>(item)]; }

Item ItemOfSlot(int slot) {
    int row = kItemCount - 1;
    while (row > 1 && kFirstSlot[row] > slot) --row;
    return static_cast<Item>(row);
}

std::string SlotName(int slot) {
    const Item item = ItemOfSlot(slot);
    std::string name(kSlotBaseName[static_cast<int>(item)]);
    // Only numbered items (Count > 0) get a 1-based suffix, so the group's second slot becomes
    // "Name[2]".
    if (Row(item).Count > 0) name += "[" + std::to_string(slot - FirstSlot(item) + 1) + "]";
    return name;
}

TCommand* T_GK_OKM_Command::Find(Item item, int instance) {
    if (item == Item::Header) return nullptr;
    const int count = SlotCount(item);
    // For an unnumbered item, instance 0 and instance 1 both give offset 0. For a numbered item,
    // instance 3 gives offset 2, and instance 0 gives -1, which is rejected.
    const int offset = Row(item).Count == 0 && instance == 0 ? 0 : instance - 1;
    if (offset < 0 || offset >= count) return nullptr;
    return &Slots[FirstSlot(item) + offset];
}

const TCommand* T_GK_OKM_Command::Find(Item item, int instance) const {
    // The const overload reuses the mutable lookup, which only computes an address and changes
    // nothing.
    return const_cast<T_GK_OKM_Command*>(this)->Find(item, instance);
}

// Precondition: the instance must exist, because Find's result is dereferenced unchecked.
TCommand& T_GK_OKM_Command::At(Item item, int instance) { return *Find(item, instance); }

const TCommand& T_GK_OKM_Command::At(Item item, int instance) const {
    return *Find(item, instance);
}

void T_GK_OKM_Command::ResetToDefaults() {
    for (TCommand& slot : Slots) slot.Reset();
    // Set after the reset, so GPRS stays permitted even when that slot holds row 0's zero
    // defaults.
    At(Item::GprsActive).Value[0] = 1;
}

void ApplyRangeRule(TCommand& slot) {
    // Unbound slots and numbers outside the table are left as they are.
    if (slot.Command == 0 || slot.Command >= kItemCount) return;
    const TParamImage& row = ParamTable[slot.Command];
    // A bound is enforced only for number kinds whose minimum is at least 0. With Min1 1, Max1 10
    // and a value of 0, Value[0] becomes Def1.
    if (row.Kind1 == KindNumber && row.Min1 >= 0 && !InRange(slot.Value[0], row.Min1, row.Max1)) {
        slot.Value[0] = row.Def1;
    }
    if (row.Kind2 == KindNumber && row.Min2 >= 0 && !InRange(slot.Value[1], row.Min2, row.Max2)) {
        slot.Value[1] = row.Def2;
    }
}

}  // namespace tkx::config
