#pragma once

#include <string>
#include <string_view>

#include "config/Command.h"

namespace tkx::cli {

// A UTF-8 text as a JSON string, quotes included.
std::string JsonString(std::string_view utf8);

// The record as a JSON array of its 26 slots, texts decoded from Windows-1251.
std::string RecordToJson(const config::T_GK_OKM_Command& record);

}  // namespace tkx::cli
