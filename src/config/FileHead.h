// The first bytes of a file, taken with a single read; the file is closed on every path.
#pragma once

#include <cstddef>
#include <string>

namespace tkx::config {

struct FileHead {
    std::string bytes;  // empty when the file could not be opened or read
    int error = 0;      // errno of the failing open or read; 0 on success
};

FileHead ReadFileHead(const std::string& fileName, std::size_t limit);

}  // namespace tkx::config
