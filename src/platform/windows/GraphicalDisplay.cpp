/*
 * Reports on Windows that a graphical display is always available.
 */
#include "platform/GraphicalDisplay.h"

namespace tkx::platform {

bool GraphicalDisplayAvailable() { return true; }

}  // namespace tkx::platform
