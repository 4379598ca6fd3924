// Moving a file into another folder without ever losing it: renamed within a file system, copied
// durably and then removed across file systems. A file of the same name in the folder is never
// replaced: the moved file takes the next free name ("a.ini", "a.2.ini", "a.3.ini", ...).
#pragma once

#include <string>

namespace tkx::platform {

struct MoveResult {
    bool moved = false;  // the file is in the folder under `path` and no longer where it was
    std::string path;    // where it is now
    // After a failure: the errno, and whether the file stands in both places (copied, but the
    // original could not be removed). When moved: an errno other than 0 says the move could not
    // be flushed to the medium.
    int error = 0;
    bool copied = false;
};

MoveResult MoveIntoFolder(const std::string& path, const std::string& folder);

}  // namespace tkx::platform
