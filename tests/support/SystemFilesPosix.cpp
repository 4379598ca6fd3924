/*
 * Carries out the test file helpers with POSIX calls: ownership goes to one fixed user id, checked
 * back through stat, and named pipes come from mkfifo.
 */
#include <sys/stat.h>
#include <unistd.h>

#include "support/SystemFiles.h"

namespace tkx::test {
namespace {

constexpr uid_t kNobody = 65534;

}  // namespace

bool GiveToAnotherUser(const std::string& path) {
    // A process that is not root reports false without trying chown.
    return ::geteuid() == 0 && ::chown(path.c_str(), kNobody, kNobody) == 0;
}

bool BelongsToAnotherUser(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && st.st_uid == kNobody;
}

bool MakeNamedPipe(const std::string& path) { return ::mkfifo(path.c_str(), 0644) == 0; }

std::string EndlessDevice() { return "/dev/zero"; }

}  // namespace tkx::test
