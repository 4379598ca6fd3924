// The temporary files that replacing a file leaves beside it while it runs, and the staging
// folders of batches: their naming, the lock their writer holds on them, and the removal of
// those whose writer is gone.
#pragma once

#include <string>

namespace tkx::platform {

// The mkstemp pattern for replacing `baseName`: ".NAME.tkx40-XXXXXX". The marker keeps the name
// apart from anything a user or another program would keep in the folder.
std::string TemporaryPattern(const std::string& baseName);

// Whether a file name has the form of TemporaryPattern after mkstemp filled it in.
bool IsTemporaryName(const std::string& name);

// The mkdtemp pattern of a batch's staging folder: ".tkx40-batch-XXXXXX".
std::string StagingPattern();
bool IsStagingName(const std::string& name);

// Removes a staging folder with the files in it.
void RemoveStagingFolder(const std::string& path);

// Locks a temporary file or staging folder for its writer: held as long as `fd` is open, so that
// no other process takes it for a leftover, however long the writer runs. 0 or an errno.
int HoldAsWriter(int fd);

// Removes from the folder the temporary files and staging folders of the process's owner whose
// writer is gone: nobody holds their lock. A name made in the last `graceSeconds` is left, as its
// writer may not have locked it yet. Best effort: anything that cannot be read or removed is left.
void RemoveLeftoverTemporaries(const std::string& folder, long graceSeconds = 10);

}  // namespace tkx::platform
