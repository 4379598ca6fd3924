// Locks that only a running holder keeps: they go with the descriptor's close or the holder's
// end, so that a file or folder whose lock nobody holds belongs to a process that is gone. (The
// lock that waits for its file is HoldAsWriter, in TemporaryFiles.h.)
#pragma once

#include <string>

namespace tkx::platform {

// Takes the lock of an open file at once; false when another holder has it.
bool TryHold(int fd);

// Opens a folder and takes its lock, at once or, with `wait`, once the one who holds it lets go:
// the descriptor, or -1 and errno (EWOULDBLOCK when another holder has it).
int OpenHeldFolder(const std::string& path, bool wait);

// Renames a folder held by `fd` (rename); 0, or -1 and errno.
int RenameHeldFolder(int fd, const std::string& from, const std::string& to);

// Lets go of a folder held by `fd` and removes the folder if it is empty.
void LetGoOfFolder(int fd, const std::string& path);

}  // namespace tkx::platform
