// Windows drawn into memory only, without a display: the window tests and the pictures of the
// windows. Qt takes its platform from the environment when the application object is made.
#pragma once

namespace tkx::toolkit {

// Chooses the offscreen platform unless the environment names another, with the fonts the
// system's own platform shows. Call before the application object is made.
void UseOffscreenPlatform();

}  // namespace tkx::toolkit
