#include <windows.h>
// After windows.h, whose types it uses.
#include <psapi.h>

#include "platform/ProcessMemory.h"

namespace tkx::platform {

long ResidentKiB() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!::K32GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters)) return 0;
    return static_cast<long>(counters.WorkingSetSize / 1024);
}

}  // namespace tkx::platform
