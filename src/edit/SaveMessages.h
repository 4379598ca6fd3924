// The texts the file commands show: a file that could not be written or read, and the
// confirmation of a save. UTF-8 with CR LF line breaks; the file name as the user chose it. Each
// says what the disk holds afterwards.
#pragma once

#include <string>

namespace tkx::edit {

struct MessageTexts {
    std::string first;   // the error, or the notice's first line
    std::string second;  // the recommendation, or the notice's second line
};

enum class SaveFailure {
    NotReplaceable,  // the old file may not be replaced (read-only): nothing was written
    Failed,          // the write failed: the old file, if any, is as it was
    NotDurable,      // the new file is in place, but its folder could not be flushed
    NotAFile,        // the name is a folder or a device: nothing was written
};

MessageTexts WriteFailureMessage(const std::string& fileName, SaveFailure failure);

MessageTexts SavedNotice(const std::string& fileName);

// A file that is not opened because of what it is: not a regular file, or far too large.
MessageTexts RefusedFileMessage(const std::string& fileName, bool tooLarge);

}  // namespace tkx::edit
