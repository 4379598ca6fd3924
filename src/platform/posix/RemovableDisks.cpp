#include "platform/RemovableDisks.h"

#include <fcntl.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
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

// The block device's folder in sysfs when it is a removable disk (or a partition of one).
std::optional<fs::path> RemovableDevice(const std::string& sysRoot, const std::string& majorMinor) {
    std::error_code error;
    const fs::path sys = fs::canonical(sysRoot, error);
    if (error) return std::nullopt;
    const fs::path device = fs::canonical(sys / "dev" / "block" / majorMinor, error);
    if (error) return std::nullopt;  // not a block device: network, memory and pseudo file systems
    const fs::path disk = DiskOf(device);
    if (disk.filename().string().rfind("sr", 0) == 0) return std::nullopt;
    if (FirstLineOf(disk / "device" / "type") == kOpticalType) return std::nullopt;
    if (FirstLineOf(disk / "removable") == "1" || OnUsbBus(device, sys)) return device;
    return std::nullopt;
}

// sysfs gives the size in sectors of 512 bytes, whatever the device's own sectors.
std::uint64_t SizeOf(const fs::path& device) {
    constexpr std::uint64_t kSector = 512;
    const std::string sectors = FirstLineOf(device / "size");
    std::uint64_t count = 0;
    for (const char c : sectors) {
        if (c < '0' || c > '9') return 0;
        count = count * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return count * kSector;
}

// A label as udev's ID_FS_LABEL_ENC gives it: bytes that are not plain as \\xNN.
std::string DecodeLabel(const std::string& encoded) {
    std::string out;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] == '\\' && i + 3 < encoded.size() && encoded[i + 1] == 'x' &&
            std::isxdigit(static_cast<unsigned char>(encoded[i + 2])) &&
            std::isxdigit(static_cast<unsigned char>(encoded[i + 3]))) {
            out += static_cast<char>(std::stoi(encoded.substr(i + 2, 2), nullptr, 16));
            i += 3;
        } else {
            out += encoded[i];
        }
    }
    return out;
}

// The file system label udev keeps for the block device in its database (every device has its
// own record there, also two disks with the same label).
std::string LabelOf(const std::string& majorMinor, const std::string& udevRoot) {
    static const std::string kEncoded = "E:ID_FS_LABEL_ENC=";
    static const std::string kPlain = "E:ID_FS_LABEL=";
    std::ifstream record(fs::path(udevRoot) / "data" / ("b" + majorMinor));
    std::string line;
    std::string plain;
    while (std::getline(record, line)) {
        if (line.rfind(kEncoded, 0) == 0) return DecodeLabel(line.substr(kEncoded.size()));
        if (line.rfind(kPlain, 0) == 0) plain = line.substr(kPlain.size());
    }
    return plain;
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

std::vector<RemovableDisk> RemovableDisks(const std::string& procRoot, const std::string& sysRoot,
                                          const std::string& udevRoot) {
    std::vector<RemovableDisk> disks;
    std::ifstream mounts(fs::path(procRoot) / "self" / "mountinfo");
    std::string line;
    while (std::getline(mounts, line)) {
        Mount mount;
        if (!ParseMountLine(line, mount)) continue;
        // A folder of a file system mounted elsewhere is not the root of a disk.
        if (mount.root != "/") continue;
        const auto device = RemovableDevice(sysRoot, mount.device);
        if (!device) continue;
        disks.push_back({"Disk " + mount.point + " [сменный диск]", mount.point,
                         LabelOf(mount.device, udevRoot), SizeOf(*device)});
    }
    return disks;
}

int OpenMountTableWatch(const std::string& procRoot) {
    return ::open((procRoot + "/self/mountinfo").c_str(), O_RDONLY | O_CLOEXEC);
}

const bool kMountTableWatched = true;

}  // namespace tkx::platform
