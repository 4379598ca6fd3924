// What tells one plugged-in disk from the next at the same mount point: the mount's id and device
// in the mount table, and the serial number that sysfs gives for the disk or the USB device it
// sits on.
#pragma once

#include <string>

namespace tkx::platform {

struct DiskIdentity {
    std::string mountId;  // the mount table's id of the mount (a new mount gets a new one)
    std::string device;   // "major:minor"
    std::string serial;   // printable ASCII only; empty when sysfs gives none
    bool operator==(const DiskIdentity&) const = default;
};

// The mount of `root` that the mount table holds last (a later mount hides an earlier one at the
// same point); empty fields when there is none. `procRoot` and `sysRoot` are where /proc and /sys
// are found.
DiskIdentity IdentifyDisk(const std::string& root, const std::string& procRoot = "/proc",
                          const std::string& sysRoot = "/sys");

// The serial of the block device `majorMinor`: the `serial` attribute of the nearest folder above
// the disk in the device tree that has one (a USB device, a memory card, an NVMe controller).
std::string DiskSerial(const std::string& majorMinor, const std::string& sysRoot = "/sys");

}  // namespace tkx::platform
