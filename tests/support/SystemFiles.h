// What a test does to files beyond what std::filesystem can: give them to another user, make named
// pipes. One file per system (SystemFilesPosix.cpp, SystemFilesWindows.cpp); where the system has
// no such thing, the call says so and the test skips that case.
#pragma once

#include <string>

namespace tkx::test {

// Gives the file to another user (nobody); false when this process may not (not root, or a system
// without file owners).
bool GiveToAnotherUser(const std::string& path);

// True when the file still belongs to the user GiveToAnotherUser gave it to.
bool BelongsToAnotherUser(const std::string& path);

// Makes a named pipe at `path`; false where the system's file names hold none.
bool MakeNamedPipe(const std::string& path);

// A device file that reads without end (/dev/zero); empty where there is none.
std::string EndlessDevice();

}  // namespace tkx::test
