// The configuration sheet for tkx40ctl print. The printing itself needs the window system's
// printing layer; a build without it gives an outcome that says so.
#pragma once

#include <string>

#include "config/Command.h"

namespace tkx::cli {

struct SheetOutcome {
    bool ok = false;
    std::string message;  // why not, UTF-8, one line per line
    std::string pdf;      // the document, when asked for as PDF
};

// All pages of the sheet on the system's default printer.
SheetOutcome PrintSheetOnDefaultPrinter(const config::T_GK_OKM_Command& record);
// The sheet as a PDF document.
SheetOutcome SheetAsPdf(const config::T_GK_OKM_Command& record);

}  // namespace tkx::cli
