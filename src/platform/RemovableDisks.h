// The removable disks mounted on this machine: the mounted file systems whose block device can be
// taken out (the kernel marks its disk removable) or sits on the USB bus. Optical drives are never
// offered. Each disk stands for its mount point.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tkx::platform {

struct RemovableDisk {
    std::string entry;  // "Disk " + mount point + " [сменный диск]", as tkx40ctl disks prints it
    std::string root;         // the mount point
    std::string label;        // the file system's label; empty when it has none (or none is known)
    std::uint64_t bytes = 0;  // the size of the device; 0 when unknown
};

// In mount order. `procRoot`, `sysRoot` and `udevRoot` are where /proc, /sys and udev's
// database (/run/udev, which holds the file system labels) are found.
std::vector<RemovableDisk> RemovableDisks(const std::string& procRoot = "/proc",
                                          const std::string& sysRoot = "/sys",
                                          const std::string& udevRoot = "/run/udev");

// The mount table of this process opened for watching (-1 when it cannot be): poll() reports every
// mount and unmount after the call as POLLPRI (with POLLERR), once per change. The caller closes
// it.
int OpenMountTableWatch(const std::string& procRoot = "/proc");

// Whether OpenMountTableWatch tells of disks coming and going on this system. Where it does not
// (Windows), StopSignals::Wait tells of them itself.
extern const bool kMountTableWatched;

// A mount point as /proc/self/mountinfo writes it (blanks and backslashes as \040, \134 ...),
// decoded.
std::string DecodeMountField(const std::string& field);

}  // namespace tkx::platform
