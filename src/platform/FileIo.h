// Reading whole files and replacing files safely: the new content goes to a temporary file in the
// same folder, is flushed to the medium and renamed over the old file, so that a failed write never
// leaves a missing or half-written file behind. All calls go through CurrentFileSystem().
#pragma once

#include <string>

namespace tkx::platform {

struct ReadResult {
    std::string data;
    int error = 0;  // errno of the failing call; 0 on success
    bool ok() const { return error == 0; }
};

ReadResult ReadWholeFile(const std::string& path);

// Reads a file as the medium holds it: its cached pages are dropped first (write it and sync it
// before, or the cache cannot let go of them).
ReadResult ReadBackFromMedium(const std::string& path);

enum class WriteStatus {
    Ok,
    NotReplaceable,  // the old file has no write permission or its folder is not writable
    Failed,          // the write itself failed; the old file is as it was
};

struct WriteResult {
    WriteStatus status = WriteStatus::Ok;
    int error = 0;  // errno of the failing call
    bool ok() const { return status == WriteStatus::Ok; }
};

// Whether WriteFileSafely may replace the file (or create it): touches nothing.
WriteResult CheckReplaceable(const std::string& path);

// Temporary file `.NAME.XXXXXX` beside the file, written whole, fsync'ed, renamed over the file,
// and the folder fsync'ed. On a failure before the rename the old file is as it was and the
// temporary file is gone.
WriteResult WriteFileSafely(const std::string& path, const std::string& data);

// Flushes the whole file system that holds the folder to its medium (syncfs); 0 or an errno.
int SyncFileSystemOf(const std::string& folder);

// A readable description of an errno value.
std::string ErrorText(int error);

}  // namespace tkx::platform
