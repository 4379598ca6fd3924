// The rules of the open path for encrypted configuration files that do not depend on the key
// dialog: how a typed key is prepared for deciphering, what the record takes from the key, and
// the messages of a file that cannot be deciphered.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "config/Command.h"
#include "config/Decipher.h"
#include "config/Lexer.h"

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

// The key dialog as the open procedure drives it.
class KeyPrompt {
public:
    virtual ~KeyPrompt() = default;
    // The key last entered in the dialog: program-wide, written only when a key is accepted.
    virtual const std::string& LastEntered() const = 0;
    virtual void ShowWrongKeyNote(bool shown) = 0;
    // Shows the dialog modally; true when a key was accepted (it is then the key last entered),
    // false when the dialog was refused or closed.
    virtual bool Ask() = 0;
    virtual void ShowError(const OpenMessage& message) = 0;
};

// Opens an encrypted configuration file from its first bytes (at most the 2049 that count, read by
// the caller; none for a file that cannot be read): `key` is tried first (a blank one asks at
// once); a wrong key asks again with the wrong-key note, without limit. Ends with false when the
// dialog is refused or the file has a wrong signature or size (the error window is shown then). On
// success `key` is the key that opened the file and the lexer holds the deciphered text; on failure
// the lexer holds an empty text. The record is not touched.
bool OpenEncryptedFile(std::string_view fileBytes, std::string& key, KeyPrompt& prompt,
                       config::TLexPipe& lexer);

}  // namespace tkx::edit
