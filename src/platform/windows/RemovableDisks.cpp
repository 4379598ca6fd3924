// The removable disks of Windows: the drive letters whose drive is removable (GetDriveTypeW),
// each standing for its root "E:\". A drive without a medium in it is left out.
#include "platform/RemovableDisks.h"

#include <windows.h>

#include <vector>

#include "platform/windows/WideText.h"

namespace tkx::platform {

std::vector<RemovableDisk> RemovableDisks(const std::string&, const std::string&,
                                          const std::string&) {
    std::vector<RemovableDisk> disks;
    std::vector<wchar_t> roots(::GetLogicalDriveStringsW(0, nullptr) + 1);
    const DWORD length = ::GetLogicalDriveStringsW(static_cast<DWORD>(roots.size()), roots.data());
    for (const wchar_t* root = roots.data(); root < roots.data() + length && *root;
         root += std::wcslen(root) + 1) {
        if (::GetDriveTypeW(root) != DRIVE_REMOVABLE) continue;
        wchar_t label[MAX_PATH + 1] = {};
        // No medium: no volume information, nothing to write onto.
        if (!::GetVolumeInformationW(root, label, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr,
                                     0)) {
            continue;
        }
        RemovableDisk disk;
        disk.root = windows::Narrow(root);
        const std::string drive = disk.root.substr(0, disk.root.find('\\'));
        disk.entry = "Disk " + drive + " [сменный диск]";
        disk.label = windows::Narrow(label);
        ULARGE_INTEGER total{};
        if (::GetDiskFreeSpaceExW(root, nullptr, &total, nullptr)) disk.bytes = total.QuadPart;
        disks.push_back(std::move(disk));
    }
    return disks;
}

// Windows tells of drives coming and going by a window message (WM_DEVICECHANGE), not by a
// descriptor: there is none to watch.
int OpenMountTableWatch(const std::string&) { return -1; }
const bool kMountTableWatched = false;

// Drive roots need no decoding.
std::string DecodeMountField(const std::string& field) { return field; }

}  // namespace tkx::platform
