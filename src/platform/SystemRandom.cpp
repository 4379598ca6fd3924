/*
 * Fills a buffer by calling a getrandom-shaped function repeatedly, each call asking only for the
 * bytes still missing.
 */
#include "platform/SystemRandom.h"

#include <cerrno>

namespace tkx::platform {

int ReadSystemRandom(std::span<unsigned char> out, GetRandomCall call) {
    if (call == nullptr) call = SystemGenerator();
    std::size_t filled = 0;
    while (filled < out.size()) {
        const std::ptrdiff_t got = call(out.data() + filled, out.size() - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            // A failure that leaves errno unset is reported as EIO, so it never reads as success.
            return errno != 0 ? errno : EIO;
        }
        if (got == 0) return EIO;  // no progress: never loop for ever
        filled += static_cast<std::size_t>(got);
    }
    return 0;
}

}  // namespace tkx::platform
