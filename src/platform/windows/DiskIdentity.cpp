// On Windows a disk in a drive is told from the next by its volume serial number, which each
// formatting gives anew; the device is the drive itself.
#include "platform/DiskIdentity.h"

#include <windows.h>

#include <cstdio>

#include "platform/windows/WideText.h"

namespace tkx::platform {
namespace {

std::string VolumeSerial(const std::string& root) {
    DWORD serial = 0;
    if (!::GetVolumeInformationW(windows::WidePath(root).c_str(), nullptr, 0, &serial, nullptr,
                                 nullptr, nullptr, 0)) {
        return {};
    }
    char text[16];
    std::snprintf(text, sizeof text, "%04lX-%04lX", (serial >> 16) & 0xFFFF, serial & 0xFFFF);
    return text;
}

}  // namespace

DiskIdentity IdentifyDisk(const std::string& root, const std::string&, const std::string&) {
    const std::string serial = VolumeSerial(root);
    if (serial.empty()) return {};
    return {serial, root.substr(0, root.find_first_of("\\/")), serial};
}

std::string DiskSerial(const std::string& drive, const std::string&) {
    return VolumeSerial(drive + "\\");
}

}  // namespace tkx::platform
