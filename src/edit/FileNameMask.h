// The file name the save command proposes: up to three elements (prefix, device identifier,
// postfix, in the order the settings choose) joined by two delimiters, ending in ".ini".
#pragma once

#include <string>

#include "config/Command.h"
#include "edit/ProgramSettings.h"

namespace tkx::edit {

// What stands for the identifier in the settings dialog's example.
inline constexpr std::string_view kMaskSampleIdentifier = "AAAABBBBCCCC";

// An element that gives no text vanishes with the delimiter that would follow it. A "/" (or a zero
// byte) in any text is dropped, so the name is always a plain file name inside the save folder.
std::string ComposeFileName(const TParamWork& mask, const std::string& identifier);

// "config.ini" with mask mode off; otherwise the mask over the record's identifier.
std::string ProposedFileName(const TParamWork& settings, const config::T_GK_OKM_Command& record);

}  // namespace tkx::edit
