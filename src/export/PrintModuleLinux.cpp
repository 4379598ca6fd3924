#include "export/PrintModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include "export/PrintModuleEntry.h"
#include "platform/ProgramFolder.h"
#include "ui/MessageWindows.h"

// Where the installed layout keeps the module, from the window's folder (set by the build from the
// install directories).
#ifndef TKX40_PRINT_MODULE_FROM_BIN
#define TKX40_PRINT_MODULE_FROM_BIN "../libexec/tkx40/tkx40print.so"
#endif

namespace tkx::exporting {

std::string PrintModulePath() {
    const std::string folder = platform::ProgramFolder();
    const std::string beside = folder + "tkx40print.so";
    if (::access(beside.c_str(), R_OK) == 0) return beside;
    return folder + TKX40_PRINT_MODULE_FROM_BIN;
}

PrintFunction LoadPrintModule(const std::string& path, std::string& problem) {
    // Never unloaded: its windows and the printer classes it registered stay valid to the end.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* error = ::dlerror();
        problem = error != nullptr ? error : path;
        return nullptr;
    }
    auto* print = reinterpret_cast<PrintFunction>(::dlsym(module, kPrintModuleEntry));
    if (print == nullptr) problem = path + ": no " + kPrintModuleEntry;
    return print;
}

void PrintThroughModule(QWidget* owner, const config::T_GK_OKM_Command& record, bool preview) {
    static std::string problem;
    static const PrintFunction print = LoadPrintModule(PrintModulePath(), problem);
    if (print != nullptr) {
        print(owner, record, preview);
        return;
    }
    ui::ShowErrorWindow(owner, "Печать невозможна: не загружается модуль печати\r\n" + problem,
                        "Установите программу заново.", true);
}

}  // namespace tkx::exporting
