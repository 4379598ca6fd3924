// Windows files have no owner a test can hand them to, and no named pipes among file names.
#include "support/SystemFiles.h"

namespace tkx::test {

bool GiveToAnotherUser(const std::string&) { return false; }

bool BelongsToAnotherUser(const std::string&) { return false; }

bool MakeNamedPipe(const std::string&) { return false; }

std::string EndlessDevice() { return {}; }

}  // namespace tkx::test
