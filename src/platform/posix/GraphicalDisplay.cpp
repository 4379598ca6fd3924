/*
 * Tells whether a graphical display seems reachable: any of three environment variables is set and
 * not empty.
 */
#include "platform/GraphicalDisplay.h"

#include <cstdlib>

namespace tkx::platform {
namespace {

bool HasVar(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

bool GraphicalDisplayAvailable() {
    return HasVar("QT_QPA_PLATFORM") || HasVar("DISPLAY") || HasVar("WAYLAND_DISPLAY");
}

}  // namespace tkx::platform
