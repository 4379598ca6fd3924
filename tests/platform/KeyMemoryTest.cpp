// Keys in memory: wiped after use, and never written into a core dump.
#include "platform/KeyMemory.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(KeyMemory, AProcessThatHoldsKeysLeavesNoCoreDump) {
    // In a child, which the change cannot be taken back in.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (tkx::platform::KeepOutOfCoreDumps() != 0) ::_exit(1);
        rlimit core{};
        ::getrlimit(RLIMIT_CORE, &core);
        ::_exit(::prctl(PR_GET_DUMPABLE) == 0 && core.rlim_cur == 0 && core.rlim_max == 0 ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(KeyMemory, WipedTextsAreZeroesAndEmpty) {
    std::string key(64, 'K');
    const char* bytes = key.data();
    const std::size_t size = key.size();
    tkx::platform::Wipe(key);
    EXPECT_TRUE(key.empty());
    EXPECT_EQ(std::string(bytes, size), std::string(size, '\0'));  // the buffer stays the string's
}

}  // namespace
