// The temporary files that replacing a file leaves beside it while it runs: their naming, and the
// removal of those a killed process left behind.
#pragma once

#include <string>

namespace tkx::platform {

// The mkstemp pattern for replacing `baseName`: ".NAME.tkx40-XXXXXX". The marker keeps the name
// apart from anything a user or another program would keep in the folder.
std::string TemporaryPattern(const std::string& baseName);

// Whether a file name has the form of TemporaryPattern after mkstemp filled it in.
bool IsTemporaryName(const std::string& name);

// Removes from the folder the regular files of the process's owner that carry a temporary name
// and were last changed at least `minimumAgeSeconds` ago: a write running now is never touched.
// Best effort: anything that cannot be read or removed is left.
void RemoveLeftoverTemporaries(const std::string& folder, long minimumAgeSeconds = 60);

}  // namespace tkx::platform
