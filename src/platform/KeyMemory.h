// Key material in the process's memory: wiped once used, and kept out of core dumps.
#pragma once

#include <string>

namespace tkx::platform {

// Overwrites the text's bytes with zeros (in a way the compiler cannot leave out) and empties it.
void Wipe(std::string& text);

// Makes the process produce no core dump (and no other process of its user may read its memory)
// from now on: it holds keys. 0 or an errno.
int KeepOutOfCoreDumps();

}  // namespace tkx::platform
