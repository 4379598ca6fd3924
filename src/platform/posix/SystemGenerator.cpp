/*
 * Gives the kernel's getrandom call as the system's source of random bytes.
 */
#include <sys/random.h>

#include "platform/SystemRandom.h"

namespace tkx::platform {

GetRandomCall SystemGenerator() { return &::getrandom; }

}  // namespace tkx::platform
