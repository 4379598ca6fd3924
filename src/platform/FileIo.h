// Reading whole files and replacing files safely: the new content goes to a temporary file in the
// same folder, is flushed to the medium and renamed over the old file, so that a failed write never
// leaves a missing or half-written file behind.
#pragma once

#include <string>

namespace tkx::platform {

struct ReadResult {
    std::string data;
    int error = 0;  // errno of the failing call; 0 on success
    bool ok() const { return error == 0; }
};

ReadResult ReadWholeFile(const std::string& path);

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

WriteResult WriteFileSafely(const std::string& path, const std::string& data);

// A readable description of an errno value.
std::string ErrorText(int error);

}  // namespace tkx::platform
