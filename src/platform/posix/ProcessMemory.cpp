/*
 * Reports the process's resident memory in KiB, or 0 when /proc/self/statm cannot be read.
 */
#include "platform/ProcessMemory.h"

#include <unistd.h>

#include <cstdio>

namespace tkx::platform {

long ResidentKiB() {
    long pages = 0, resident = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return 0;
    const bool read = std::fscanf(statm, "%ld %ld", &pages, &resident) == 2;
    std::fclose(statm);
    // Resident pages times KiB per page: 250 pages of 4096 bytes give 1000 KiB.
    return read ? resident * (::sysconf(_SC_PAGESIZE) / 1024) : 0;
}

}  // namespace tkx::platform
