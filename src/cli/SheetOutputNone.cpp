// tkx40ctl built without Qt (TKX40_GUI off): there is no printing layer.
#include "cli/Messages.h"
#include "cli/SheetOutput.h"

namespace tkx::cli {
namespace {

SheetOutcome Unavailable() {
    return {false, Tr("this tkx40ctl was built without Qt (TKX40_GUI=OFF) and cannot print"), {}};
}

}  // namespace

SheetOutcome PrintSheetOnDefaultPrinter(const config::T_GK_OKM_Command&) { return Unavailable(); }
SheetOutcome SheetAsPdf(const config::T_GK_OKM_Command&) { return Unavailable(); }

}  // namespace tkx::cli
