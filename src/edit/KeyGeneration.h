// The channel key that "Генерация" draws: four rows of sixteen upper-case hexadecimal digits,
// "0A-1B-…", made from random bytes that the caller takes from the system's cryptographic
// generator (tests give fixed ones).
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>

#include "config/ParamTable.h"
#include "edit/SaveMessages.h"

namespace tkx::edit {

inline constexpr int kKeyRows = config::SlotCount(config::Item::ChannelKey);
// Two hexadecimal digits per byte, sixteen digits per row.
inline constexpr std::size_t kChannelKeyBytes = kKeyRows * 8;

// Row k takes bytes 8(k-1) .. 8k-1, each as two digits, high half first.
std::array<std::string, kKeyRows> ChannelKeyRows(
    std::span<const unsigned char, kChannelKeyBytes> bytes);

// What the window says when the system gives no random bytes; the key rows are left as they are.
MessageTexts NoRandomMessage();

}  // namespace tkx::edit
