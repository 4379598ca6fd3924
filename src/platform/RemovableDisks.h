// The removable disks mounted on this machine: the mounted file systems whose block device can be
// taken out (the kernel marks its disk removable) or sits on the USB bus. Optical drives are never
// offered. Each disk stands for its mount point.
#pragma once

#include <string>
#include <vector>

namespace tkx::platform {

struct RemovableDisk {
    std::string entry;  // the text the disk list shows: "Disk " + mount point + " [сменный диск]"
    std::string root;  // the mount point
};

// In mount order. `procRoot` and `sysRoot` are where /proc and /sys are found.
std::vector<RemovableDisk> RemovableDisks(const std::string& procRoot = "/proc",
                                          const std::string& sysRoot = "/sys");

// The mount table of this process opened for watching (-1 when it cannot be): poll() reports every
// mount and unmount after the call as POLLPRI (with POLLERR), once per change. The caller closes
// it.
int OpenMountTableWatch(const std::string& procRoot = "/proc");

// A mount point as /proc/self/mountinfo writes it (blanks and backslashes as \040, \134 ...),
// decoded.
std::string DecodeMountField(const std::string& field);

}  // namespace tkx::platform
