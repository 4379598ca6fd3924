/*
 * Hands the line to the C library's shell, and sets or removes environment variables with the
 * POSIX calls.
 */
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>

#include "support/ShellCommand.h"

namespace tkx::test {

int RunShellCommand(const std::string& command) {
    // A program ended by a signal gives -1.
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void SetEnvironment(const std::string& name, const std::string& value) {
    if (value.empty()) {
        ::unsetenv(name.c_str());
    } else {
        ::setenv(name.c_str(), value.c_str(), 1);
    }
}

}  // namespace tkx::test
