#include "export/PrintModule.h"

#include "export/Printing.h"

// Where shared objects are not loaded this way, the print-out is linked into the window (part of
// tkx_print there): the "module" is the linked-in print command.
namespace tkx::exporting {

std::string PrintModulePath() { return {}; }

PrintFunction LoadPrintModule(const std::string&, std::string&) { return &PrintCommand; }

void PrintThroughModule(QWidget* owner, const config::T_GK_OKM_Command& record, bool preview) {
    PrintCommand(owner, record, preview);
}

}  // namespace tkx::exporting
