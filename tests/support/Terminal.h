// What a program under test writes to the terminal of a pseudo-terminal (forkpty).
#pragma once

#include <poll.h>
#include <unistd.h>

#include <string>
#include <string_view>

namespace tkx::test {

// Appends to `seen` what arrives on `terminal` until `until` is among it (when given), the
// terminal closes, or nothing comes for 5 s.
inline void ReadTerminal(int terminal, std::string& seen, std::string_view until = {}) {
    pollfd ready{terminal, POLLIN, 0};
    char buffer[4096];
    while (::poll(&ready, 1, 5000) > 0) {
        const ssize_t n = ::read(terminal, buffer, sizeof buffer);
        if (n <= 0) break;
        seen.append(buffer, static_cast<std::size_t>(n));
        if (!until.empty() && seen.find(until) != std::string::npos) break;
    }
}

}  // namespace tkx::test
