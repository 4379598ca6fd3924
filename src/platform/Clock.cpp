/*
 * Keeps only the low 32 bits of the monotonic nanosecond count, so the value wraps about every 4.3
 * seconds.
 */
#include "platform/Clock.h"

#include <ctime>

namespace tkx::platform {

std::uint32_t PerformanceCounterLow32() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const auto nanoseconds = static_cast<std::uint64_t>(now.tv_sec) * 1'000'000'000u +
                             static_cast<std::uint64_t>(now.tv_nsec);
    return static_cast<std::uint32_t>(nanoseconds);
}

}  // namespace tkx::platform
