// Handing the whole command line over to another program, as the same command: the caller's
// standard streams, environment and exit code stay what they were.
#pragma once

#include <string>
#include <vector>

namespace tkx::platform {

struct HandOverResult {
    int error = 0;     // errno when the program could not be started
    int exitCode = 0;  // the program's exit code, where the caller waits for it
};

// Runs `program` with `args` (its own name first, UTF-8). On POSIX the process becomes the program
// (exec) and returns only on failure; on Windows, which has no exec, the program runs as a child
// with the same console and standard handles, and its exit code is returned once it ends.
HandOverResult HandOverTo(const std::string& program, const std::vector<std::string>& args);

// Whether `path` names a program this process may start.
bool IsStartableProgram(const std::string& path);

// The file name of a program of this name on this system ("name", or "name.exe" on Windows).
std::string ProgramFileName(const std::string& name);

}  // namespace tkx::platform
