// Whether the windows of a program started now have a screen to show on.
#pragma once

namespace tkx::platform {

// POSIX: an X or Wayland display is named in the environment (or the toolkit is told which
// platform to use); without one the window cannot open. Windows: a program always has its
// session's desktop.
bool GraphicalDisplayAvailable();

}  // namespace tkx::platform
