// Where the C library has no gettext (Windows), messages stay English.
#include "cli/Messages.h"

#include <cstring>

namespace tkx::cli {

void UseUserLanguage() {}

std::string ReasonForScripts(int error) { return std::strerror(error); }

const char* Tr(const char* english) { return english; }

std::string Tr(const std::string& english) { return english; }

}  // namespace tkx::cli
