// The configuration record: 26 item slots in parameter-table order, one group per item.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "config/ParamTable.h"

namespace tkx::config {

// One item slot. Texts are Windows-1251 byte strings.
class TCommand {
public:
    std::uint8_t Command = 0;  // item number the slot is bound to; 0 = not bound
    std::int32_t Index = 0;    // instance number of a numbered item, 0 otherwise
    std::array<std::int32_t, 2> Value{};
    std::array<std::string, 2> Text{};

    // Binds the slot to an item and takes the item's default numbers; texts and Index stay.
    void Bind(Item item);
    // The bound item's default numbers (row 0's zeros when unbound) and empty texts.
    void Reset();

    // i = 1 or 2; any other index reads 0 or an empty text and writes nothing.
    std::int32_t GetValue(int i) const;
    void SetValue(int i, std::int32_t v);
    const std::string& GetText(int i) const;
    void SetText(int i, std::string s);
    std::int32_t GetIndex() const { return Index; }
    void SetIndex(std::int32_t index) { Index = index; }

    bool operator==(const TCommand&) const = default;
};

inline constexpr int kSlotCount = 26;

class T_GK_OKM_Command {
public:
    std::array<TCommand, kSlotCount> Slots{};

    // The slot of an item's instance: 1..Count for a numbered item, 0 or 1 for an unnumbered one.
    // Nothing for an instance the item does not have.
    TCommand* Find(Item item, int instance);
    const TCommand* Find(Item item, int instance) const;
    // The same for instances known to exist (the program's own constants).
    TCommand& At(Item item, int instance = 1);
    const TCommand& At(Item item, int instance = 1) const;

    // Every slot reset, then GPRS operation permitted, bound or not.
    void ResetToDefaults();

    bool operator==(const T_GK_OKM_Command&) const = default;
};

// The record position of an item's first slot.
int FirstSlot(Item item);
// The item whose group holds record position `slot`, and the slot's name: "FileKey[1]" for an
// instance of a numbered item, "DutyPeriods" for an unnumbered one.
Item ItemOfSlot(int slot);
std::string SlotName(int slot);

// The range rule applied when the reader stores a slot: numbers outside their item's bounds take
// the item's defaults; items without a checked range keep what they got.
void ApplyRangeRule(TCommand& slot);

}  // namespace tkx::config
