// The machine's high-resolution counter.
#pragma once

#include <cstdint>

namespace tkx::platform {

// The low 32 bits of the monotonic clock in nanoseconds.
std::uint32_t PerformanceCounterLow32();

}  // namespace tkx::platform
