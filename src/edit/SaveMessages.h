// The texts the save command shows: a file that could not be written, and the confirmation.
// UTF-8 with CR LF line breaks; the file name as the user chose it.
#pragma once

#include <string>

namespace tkx::edit {

struct MessageTexts {
    std::string first;   // the error, or the notice's first line
    std::string second;  // the recommendation, or the notice's second line
};

// `notReplaceable`: the old file may not be replaced (read-only), so nothing was written.
MessageTexts WriteFailureMessage(const std::string& fileName, bool notReplaceable);

MessageTexts SavedNotice(const std::string& fileName);

}  // namespace tkx::edit
