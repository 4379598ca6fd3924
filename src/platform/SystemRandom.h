// Random bytes from the operating system's cryptographic generator, for key material.
#pragma once

#include <cstddef>
#include <span>

namespace tkx::platform {

// The system call's shape, so that tests can stand in for the kernel: getrandom(2).
using GetRandomCall = std::ptrdiff_t (*)(void* buffer, std::size_t length, unsigned int flags);

// The system's generator in that shape: getrandom(2) on Linux, BCryptGenRandom on Windows.
GetRandomCall SystemGenerator();

// Fills `out` from the system's generator (getrandom(2), which blocks only until the generator is
// seeded after boot). Interrupted calls are repeated and short reads continued. 0 on success, else
// the errno of the call that failed; `out` must then not be used.
int ReadSystemRandom(std::span<unsigned char> out, GetRandomCall call = nullptr);

}  // namespace tkx::platform
