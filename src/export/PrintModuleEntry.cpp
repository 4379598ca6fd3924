// The print module's entry (the module is built from the print-out's sources and this file).
#include "export/PrintModuleEntry.h"

#include <QtGlobal>

#include "export/Printing.h"

extern "C" Q_DECL_EXPORT void tkx40_print_command(QWidget* owner,
                                                  const tkx::config::T_GK_OKM_Command& record,
                                                  bool preview) {
    tkx::exporting::PrintCommand(owner, record, preview);
}
