// How much memory the process holds, for start-up measurements.
#pragma once

namespace tkx::platform {

// The memory the process holds in RAM now (its resident set, on Windows its working set), in KiB;
// 0 where the system does not say.
long ResidentKiB();

}  // namespace tkx::platform
