// The rules of the open path for encrypted configuration files that do not depend on the key
// dialog: how a typed key is prepared for deciphering, what the record takes from the key, and
// the messages of a file that cannot be deciphered.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "config/Command.h"
#include "config/Decipher.h"

namespace tkx::edit {

// True when nothing but characters of code 32 or below is typed: such a key counts as no key.
bool IsBlankKey(std::string_view typed);

// The typed key without its trailing characters of code 32 or below, then doubled until it has at
// least 32 characters. Nothing for a blank key, which could never be doubled that far.
std::optional<std::string> PrepareKey(std::string_view typed);

// After an encrypted file has been read: a file without its own configuration key (an empty
// FileKey[1] text) takes the key that opened it, as typed, as both the new and the old key.
void FillInFileKey(config::T_GK_OKM_Command& record, const std::string& typed);

// The error window of a file that the user cannot fix by typing another key: a wrong signature or
// a wrong size. Texts in UTF-8 with CR LF line breaks.
struct OpenMessage {
    std::string error;
    std::string recommendation;
};
std::optional<OpenMessage> DecipherMessage(config::DecipherCode code);

}  // namespace tkx::edit
