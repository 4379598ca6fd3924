// The names a file moved into a folder tries in turn, so that it never replaces another: its own
// name, then a number before its extension ("a.ini", "a.2.ini", "a.3.ini", ...).
#pragma once

#include <string>

namespace tkx::platform {

// How many names a move tries before it gives up.
inline constexpr int kMostCandidateNames = 1000;

// The n-th name to try (n from 1).
inline std::string CandidateName(const std::string& name, int n) {
    if (n == 1) return name;
    const auto dot = name.rfind('.');
    const std::string number = "." + std::to_string(n);
    if (dot == std::string::npos || dot == 0) return name + number;
    return name.substr(0, dot) + number + name.substr(dot);
}

}  // namespace tkx::platform
