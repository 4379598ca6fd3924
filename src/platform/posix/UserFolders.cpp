/*
 * Reads the user's home, configuration and state folders from the environment, preferring the XDG
 * variables and falling back to folders under HOME.
 */
#include "platform/UserFolders.h"

#include <cstdlib>

namespace tkx::platform {
namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

std::string HomeFolder() { return Environment("HOME"); }

std::string ConfigHome() {
    const std::string config = Environment("XDG_CONFIG_HOME");
    return config.empty() ? HomeFolder() + "/.config" : config;
}

std::string StateHome() {
    const std::string state = Environment("XDG_STATE_HOME");
    // Only an absolute XDG_STATE_HOME counts; when HOME is not absolute either, the result is
    // empty.
    if (state.starts_with('/')) return state;
    const std::string home = HomeFolder();
    return home.starts_with('/') ? home + "/.local/state" : std::string();
}

}  // namespace tkx::platform
