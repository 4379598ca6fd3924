/*
 * Finds the mount a folder belongs to and the serial number of the disk under it. It reads the
 * mountinfo table under procRoot and the sysfs tree under sysRoot, both taken as parameters.
 * IdentifyDisk picks the mount whose point equals the root and passes its major:minor field to
 * DiskSerial. DiskSerial follows sysfs to the whole disk and walks up its device folders to the
 * first serial that has printable text.
 */
#include "platform/DiskIdentity.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/RemovableDisks.h"

namespace tkx::platform {
namespace {

namespace fs = std::filesystem;

// A serial comes from the device itself (a USB descriptor): whatever it holds, it is kept to
// printable ASCII so that it can neither garble a terminal nor split a journal line.
std::string Printable(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c >= 0x21 && c <= 0x7e) out += c;
        // A space is kept only after a printable character, so leading spaces drop: "  AB 12 "
        // gives "AB 12 " here and "AB 12" after the trim.
        if (c == ' ' && !out.empty()) out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out.substr(0, 128);
}

}  // namespace

std::string DiskSerial(const std::string& majorMinor, const std::string& sysRoot) {
    std::error_code error;
    const fs::path sys = fs::canonical(sysRoot, error);
    if (error) return {};
    fs::path device = fs::canonical(sys / "dev" / "block" / majorMinor, error);
    if (error) return {};
    // A partition has a "partition" file, and its parent folder is the whole disk that holds the
    // serial.
    if (fs::exists(device / "partition", error)) device = device.parent_path();
    const fs::path devices = sys / "devices";
    // The walk stops below sys/devices, at sys itself, or at the file system root, where
    // has_relative_path is false.
    for (fs::path folder = device; folder != devices && folder != sys && folder.has_relative_path();
         folder = folder.parent_path()) {
        std::ifstream in(folder / "serial");
        std::string line;
        if (in && std::getline(in, line)) {
            const std::string serial = Printable(line);
            if (!serial.empty()) return serial;
        }
    }
    return {};
}

DiskIdentity IdentifyDisk(const std::string& root, const std::string& procRoot,
                          const std::string& sysRoot) {
    DiskIdentity identity;
    std::ifstream mounts(fs::path(procRoot) / "self" / "mountinfo");
    std::string line;
    while (std::getline(mounts, line)) {
        std::istringstream fields(line);
        std::string id, parent, device, folder, point;
        if (!(fields >> id >> parent >> device >> folder >> point)) continue;
        // The loop does not stop at a match, so the last line for the same mount point wins.
        if (DecodeMountField(point) != root) continue;
        identity.mountId = id;
        identity.device = device;
    }
    if (!identity.device.empty()) identity.serial = DiskSerial(identity.device, sysRoot);
    return identity;
}

}  // namespace tkx::platform
