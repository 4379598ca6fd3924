// The program's icon on every window (title bar, task bar, Alt+Tab), and the desktop entry the
// windows belong to, so that a desktop groups them under the menu item's icon.
#pragma once

namespace tkx::toolkit {

// Sets the application-wide window icon from the PNGs rendered from the program's SVG at build
// time (the sizes windows ask for, up to 64 pixels) and names the desktop entry "tkx40cfg".
void InstallApplicationIcon();

}  // namespace tkx::toolkit
