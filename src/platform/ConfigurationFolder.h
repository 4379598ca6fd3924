// The configuration files of a folder for the configuration list, and the identifiers they hold.
// Identifiers of plain files are read into a record of the list's own, never the edited one.
#pragma once

#include <string>
#include <vector>

#include "config/Command.h"
#include "config/Lexer.h"
#include "edit/ConfigurationList.h"

namespace tkx::platform {

// The names of the folder's regular files (links followed) that end in ".cry" and in ".ini"
// (letter case aside), each in the order the folder lists them; one pass over the folder. None
// (or those listed so far) when the folder cannot be read; the errno goes into `error` when it is
// given.
struct ConfigurationFiles {
    std::vector<std::string> encrypted;
    std::vector<std::string> plain;
};
ConfigurationFiles ListConfigurationFiles(const std::string& folder, int* error = nullptr);

// The list's own record and lexer for reading plain files. Only the identifier's slot is set back
// before each file, so the record's other slots mean nothing.
struct ScratchReader {
    config::T_GK_OKM_Command record;
    config::TLexPipe lexer;
};

// The identifier text of a plain configuration text, as a fresh record read from it (reset to
// defaults, then read) holds it, whatever the scratch record held before.
std::string PlainTextIdentifier(std::string text, ScratchReader& scratch);

// Reads the entry's identifier: from an encrypted file's plain header, or from a plain file's
// text. A file that cannot be read shows "0000-0000-0000". The entry counts as read.
void ReadListIdentifier(edit::ListEntry& entry, const std::string& folder, ScratchReader& scratch);

// The encrypted files, then the plain files of the folder; the first `readAtOnce` identifiers
// are read, the others wait. A folder that cannot be read lists nothing (`error`: its errno).
std::vector<edit::ListEntry> ScanConfigurationFolder(const std::string& folder,
                                                     ScratchReader& scratch,
                                                     std::size_t readAtOnce = edit::kReadAtOnce,
                                                     int* error = nullptr);

// Reads up to `limit` unread identifiers from the top of the list; how many it read. With `from`,
// the walk starts there (every entry above it has been read) and `from` moves on to the first
// entry it did not pass, so that a long list is not walked from its top on every call.
int ReadNextIdentifiers(std::vector<edit::ListEntry>& entries, const std::string& folder,
                        ScratchReader& scratch, int limit = edit::kReadPerTick,
                        std::size_t* from = nullptr);

}  // namespace tkx::platform
