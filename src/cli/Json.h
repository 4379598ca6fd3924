#pragma once

#include <string>

#include "config/Command.h"

namespace tkx::cli {

// The record as a JSON array of its 26 slots, texts decoded from Windows-1251.
std::string RecordToJson(const config::T_GK_OKM_Command& record);

}  // namespace tkx::cli
