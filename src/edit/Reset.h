// The reset of the whole configuration to its defaults, as the "По-умолчанию" command does it.
#pragma once

#include "config/Command.h"
#include "edit/SaveMessages.h"

namespace tkx::edit {

// Every slot back to its item's defaults, GPRS operation on, then the silent validation, which
// brings the numbers of slots that were never bound (all 0) into their ranges.
void ResetConfiguration(config::T_GK_OKM_Command& record);

// The question asked before the reset: its two lines (UTF-8).
MessageTexts ResetQuestion();

}  // namespace tkx::edit
