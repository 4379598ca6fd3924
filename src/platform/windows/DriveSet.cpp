/*
 * Builds the drive text: each present drive adds its letter and then one digit for its type.
 */
#include "platform/windows/DriveSet.h"

#include <windows.h>

namespace tkx::platform::windows {

std::string DriveSet() {
    std::string drives;
    const DWORD letters = ::GetLogicalDrives();
    for (int i = 0; i < 26; ++i) {
        if ((letters & (DWORD{1} << i)) == 0) continue;
        const wchar_t root[] = {static_cast<wchar_t>(L'A' + i), L':', L'\\', 0};
        drives += static_cast<char>('A' + i);
        // The digit is the GetDriveTypeW value, so a fixed drive C (DRIVE_FIXED, 3) adds "C3".
        drives += static_cast<char>('0' + ::GetDriveTypeW(root));
    }
    return drives;
}

}  // namespace tkx::platform::windows
