#include "platform/KeyMemory.h"

#include <string.h>
#include <sys/prctl.h>
#include <sys/resource.h>

#include <cerrno>

namespace tkx::platform {

void Wipe(std::string& text) {
    ::explicit_bzero(text.data(), text.size());
    text.clear();
}

int KeepOutOfCoreDumps() {
    // Not dumpable: no core file, whatever the core pattern (a pipe to a crash collector too).
    if (::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0) return errno;
    const rlimit none{0, 0};
    return ::setrlimit(RLIMIT_CORE, &none) == 0 ? 0 : errno;
}

}  // namespace tkx::platform
