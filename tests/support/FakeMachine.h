// A fake machine's /proc, /sys and udev database for the tests of the removable disks: the
// mount table, the block devices in sysfs with their removable flag, SCSI type and size, and the
// file system labels udev records.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tkx::test {

namespace fs = std::filesystem;

// One mounted file system of a fake machine: its mountinfo line and, for block devices, where
// sysfs puts the device (a partition's folder lies in its disk's folder).
struct FakeMount {
    const char* what;
    std::string line;
    std::string device;     // under /sys/devices; empty: no block device
    const char* removable;  // the disk's `removable`
    const char* scsiType;   // the disk's device/type, or nullptr
    bool offered;
};

inline void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text << "\n";
}

inline std::string MajorMinor(const std::string& line) {
    std::istringstream fields(line);
    std::string id, parent, device;
    fields >> id >> parent >> device;
    return device;
}

// /proc and /sys of a machine with these mounts.
inline void BuildMachine(const fs::path& proc, const fs::path& sys,
                         const std::vector<FakeMount>& mounts) {
    std::string mountinfo;
    for (const FakeMount& mount : mounts) {
        mountinfo += mount.line + "\n";
        if (mount.device.empty()) continue;
        const fs::path device = sys / "devices" / mount.device;
        fs::create_directories(device);
        const bool partition = device.parent_path().filename() != "block";
        const fs::path disk = partition ? device.parent_path() : device;
        if (partition) Write(device / "partition", "1");
        Write(disk / "removable", mount.removable);
        if (mount.scsiType != nullptr) Write(disk / "device" / "type", mount.scsiType);
        fs::create_directories(sys / "dev" / "block");
        std::error_code exists;
        fs::create_directory_symlink("../../devices/" + mount.device,
                                     sys / "dev" / "block" / MajorMinor(mount.line), exists);
    }
    Write(proc / "self" / "mountinfo", mountinfo);
}

// The size of the device in sysfs (sectors of 512 bytes).
inline void SetDeviceSize(const fs::path& sys, const std::string& device, std::uint64_t sectors) {
    Write(sys / "devices" / device / "size", std::to_string(sectors));
}

// udev's record of the block device `majorMinor` with its file system label (as udev encodes
// it in ID_FS_LABEL_ENC).
inline void RecordLabel(const fs::path& udev, const std::string& majorMinor,
                        const std::string& encoded) {
    Write(udev / "data" / ("b" + majorMinor), "E:ID_FS_TYPE=vfat\nE:ID_FS_LABEL_ENC=" + encoded);
}

}  // namespace tkx::test
