/*
 * Declares only the program's version string as a compile-time constant.
 */
#pragma once

namespace tkx::config {

inline constexpr const char* kVersion = "4.2.4.0";

}  // namespace tkx::config
