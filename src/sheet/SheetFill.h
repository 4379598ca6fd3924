// The fill pass of the configuration sheet: the text of every value cell from the configuration
// record, in the forms of the fields (through FormatField).
#pragma once

#include <string>

#include "config/Command.h"
#include "sheet/FormPrint.h"

namespace tkx::exporting {

// The text a value cell shows, in UTF-8. `printDate` is the date as it shall print.
std::string ValueText(SheetValue value, const config::T_GK_OKM_Command& record,
                      const std::string& printDate);

// Sets the text of every value cell of the sheet.
void FillSheet(FormPrint& sheet, const config::T_GK_OKM_Command& record,
               const std::string& printDate);

}  // namespace tkx::exporting
