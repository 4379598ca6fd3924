// Turns the record into the configuration text the device reads: fixed 45-character lines closed
// by "$" CR LF, items in table order, Windows-1251 bytes. Never fails, never changes the record.
#pragma once

#include <string>

#include "config/Command.h"

namespace tkx::config {

std::string WriteText(const T_GK_OKM_Command& record);

// The compact form that encrypted files carry: the same data lines without the comment lines,
// the padding and the "$", each ended by CR LF. The reader makes the same record of both forms.
std::string WriteCompactText(const T_GK_OKM_Command& record);

// Numbers with at least 2, 3 and 5 digits, zeros put in front.
std::string W2(std::int32_t v);
std::string W3(std::int32_t v);
std::string W5(std::int32_t v);

}  // namespace tkx::config
