// The files a benchmark makes for its work: a temporary folder of its own, made once, and whole
// files written into it.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace tkx::bench {

// The benchmark's own folder under the temporary folder; the benchmark removes it at its end.
inline const std::string& ScratchFolder() {
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "tkx40-bench-XXXXXX");
        return std::string(::mkdtemp(pattern.data()) != nullptr ? pattern : ".");
    }();
    return folder;
}

inline void WriteWhole(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace tkx::bench
