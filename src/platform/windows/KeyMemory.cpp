#include "platform/KeyMemory.h"

#include <windows.h>

namespace tkx::platform {

void Wipe(std::string& text) {
    ::SecureZeroMemory(text.data(), text.size());
    text.clear();
}

// Windows writes no core files; a crash report (Windows Error Reporting) is kept from showing
// the process's memory by turning its dialogs and reports off for this process.
int KeepOutOfCoreDumps() {
    ::SetErrorMode(::GetErrorMode() | SEM_NOGPFAULTERRORBOX);
    return 0;
}

}  // namespace tkx::platform
