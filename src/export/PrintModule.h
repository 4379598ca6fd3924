// The window's print command lives in a module of its own, loaded at the first print: the window
// starts without Qt's printing layer, which nothing but printing needs. The module is the
// print-out of Printing.h; it finds the few functions of the window it uses (fonts, the error
// window, the record and its field formats) in the program that loads it.
#pragma once

#include <string>

class QWidget;

namespace tkx::config {
class T_GK_OKM_Command;
}

namespace tkx::exporting {

// PrintCommand of Printing.h, as the module offers it.
using PrintFunction = void (*)(QWidget* owner, const config::T_GK_OKM_Command& record,
                               bool preview);

// The module's file: beside the program (a build tree), or where the installed layout keeps it
// (libexec/tkx40, found from the program's folder).
std::string PrintModulePath();

// The print command of the module at `path`, loaded at the first call and kept; null, with what
// went wrong in `problem`, when the module cannot be loaded.
PrintFunction LoadPrintModule(const std::string& path, std::string& problem);

// The print command through the module of PrintModulePath(). A module that cannot be loaded (a
// damaged installation) shows the error window over `owner`; the program goes on.
void PrintThroughModule(QWidget* owner, const config::T_GK_OKM_Command& record, bool preview);

}  // namespace tkx::exporting
