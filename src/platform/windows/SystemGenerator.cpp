/*
 * Fills a caller's buffer with bytes from the system's preferred random generator and hands that
 * filler to the rest of the program as its GetRandomCall.
 */
#include <windows.h>
// After windows.h, whose types it uses.
#include <bcrypt.h>

#include <cerrno>
#include <climits>

#include "platform/SystemRandom.h"

namespace tkx::platform {
namespace {

std::ptrdiff_t GenerateRandom(void* buffer, std::size_t length, unsigned int) {
    // A request above ULONG_MAX bytes is cut to ULONG_MAX, and the return value tells the caller
    // how many bytes were filled.
    const ULONG size = length > ULONG_MAX ? ULONG_MAX : static_cast<ULONG>(length);
    if (!BCRYPT_SUCCESS(::BCryptGenRandom(nullptr, static_cast<PUCHAR>(buffer), size,
                                          BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
        errno = EIO;
        return -1;
    }
    return static_cast<std::ptrdiff_t>(size);
}

}  // namespace

GetRandomCall SystemGenerator() { return &GenerateRandom; }

}  // namespace tkx::platform
