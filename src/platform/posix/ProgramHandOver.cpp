/*
 * Hands the running process over to another program with execv, passing the given arguments
 * unchanged as its argv. A program counts as startable when the user may execute its file, and a
 * program's file name is just its name.
 */
#include "platform/ProgramHandOver.h"

#include <unistd.h>

#include <cerrno>

namespace tkx::platform {

HandOverResult HandOverTo(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    // Each string of args becomes one argv entry as given, so args[0] is the new program's
    // argv[0]; the pointers stay valid because args outlives the call.
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    // execv comes back only when it failed, so reaching this line means the hand-over did not
    // happen, and errno says why.
    return {errno, 0};
}

bool IsStartableProgram(const std::string& path) { return ::access(path.c_str(), X_OK) == 0; }

std::string ProgramFileName(const std::string& name) { return name; }

}  // namespace tkx::platform
