#include "platform/RemovableDisks.h"

#include <fcntl.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace tkx::platform {
namespace {

namespace fs = std::filesystem;

// The SCSI peripheral type of CD and DVD drives.
constexpr const char* kOpticalType = "5";

std::string FirstLineOf(const fs::path& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

bool IsOctal(char c) { return c >= '0' && c <= '7'; }

struct Mount {
    std::string device;  // "major:minor"
    std::string root;    // the folder of the file system that is mounted
    std::string point;
};

// Fields: id, parent id, major:minor, root, mount point, options, ...
bool ParseMountLine(const std::string& line, Mount& mount) {
    std::istringstream fields(line);
    std::string id, parent;
    if (!(fields >> id >> parent >> mount.device >> mount.root >> mount.point)) return false;
    mount.root = DecodeMountField(mount.root);
    mount.point = DecodeMountField(mount.point);
    return true;
}

// The disk of a block device in sysfs: a partition's parent, or the device itself.
fs::path DiskOf(const fs::path& device) {
    std::error_code error;
    if (fs::exists(device / "partition", error)) return device.parent_path();
    return device;
}

bool OnUsbBus(const fs::path& device, const fs::path& sysRoot) {
    for (const fs::path& part : device.lexically_relative(sysRoot)) {
        if (part.string().rfind("usb", 0) == 0) return true;
    }
    return false;
}

bool IsRemovable(const std::string& sysRoot, const std::string& majorMinor) {
    std::error_code error;
    const fs::path sys = fs::canonical(sysRoot, error);
    if (error) return false;
    const fs::path device = fs::canonical(sys / "dev" / "block" / majorMinor, error);
    if (error) return false;  // not a block device: network, memory and pseudo file systems
    const fs::path disk = DiskOf(device);
    if (disk.filename().string().rfind("sr", 0) == 0) return false;
    if (FirstLineOf(disk / "device" / "type") == kOpticalType) return false;
    return FirstLineOf(disk / "removable") == "1" || OnUsbBus(device, sys);
}

}  // namespace

std::string DecodeMountField(const std::string& field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && IsOctal(field[i + 1]) &&
            IsOctal(field[i + 2]) && IsOctal(field[i + 3])) {
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                     (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

std::vector<RemovableDisk> RemovableDisks(const std::string& procRoot, const std::string& sysRoot) {
    std::vector<RemovableDisk> disks;
    std::ifstream mounts(fs::path(procRoot) / "self" / "mountinfo");
    std::string line;
    while (std::getline(mounts, line)) {
        Mount mount;
        if (!ParseMountLine(line, mount)) continue;
        // A folder of a file system mounted elsewhere is not the root of a disk.
        if (mount.root != "/") continue;
        if (!IsRemovable(sysRoot, mount.device)) continue;
        disks.push_back({"Disk " + mount.point + " [сменный диск]", mount.point});
    }
    return disks;
}

int OpenMountTableWatch(const std::string& procRoot) {
    return ::open((procRoot + "/self/mountinfo").c_str(), O_RDONLY | O_CLOEXEC);
}

}  // namespace tkx::platform
