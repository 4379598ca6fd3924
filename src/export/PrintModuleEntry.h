// The one function the print module offers, by its C name.
#pragma once

class QWidget;

namespace tkx::config {
class T_GK_OKM_Command;
}

namespace tkx::exporting {

inline constexpr char kPrintModuleEntry[] = "tkx40_print_command";

}  // namespace tkx::exporting

// PrintCommand of Printing.h (the name above).
extern "C" void tkx40_print_command(QWidget* owner, const tkx::config::T_GK_OKM_Command& record,
                                    bool preview);
