#include "platform/ConfigurationFolder.h"

#include <algorithm>
#include <cerrno>
#include <memory>

#include "config/AsciiCase.h"
#include "config/ConfigReader.h"
#include "config/EncryptedFile.h"
#include "edit/ListIdentifier.h"
#include "edit/ProgramSettings.h"
#include "platform/FileIo.h"
#include "platform/FolderListing.h"

namespace tkx::platform {
namespace {

// One pass over the open folder: `found(name, encrypted, listedAs)` for every regular file (links
// followed) whose name ends in ".cry" or ".ini", letter case aside.
template <class Found>
void EachConfigurationFile(FolderListing& dir, int* error, Found found) {
    ListedName entry;
    while (dir.Next(entry)) {
        const std::string_view name = entry.name;
        const bool encrypted = config::EndsWithIgnoringCase(name, ".cry");
        if (!encrypted && !config::EndsWithIgnoringCase(name, ".ini")) continue;
        // The folder's listing tells a regular file from others where the file system knows;
        // a link (followed) or an unknown type is asked for, relative to the folder.
        bool regular = entry.kind == FileKind::File;
        if (entry.kind == FileKind::Link || entry.kind == FileKind::Other) {
            regular = dir.KindOf(entry.name) == FileKind::File;
        }
        if (regular) {
            found(name, encrypted,
                  entry.kind == FileKind::File ? ListedAs::File : ListedAs::LookedAtFile);
        }
    }
    if (dir.error() != 0 && error) *error = dir.error();
}

// The entry's identifier from what was read of its file: an encrypted file's first bytes or a
// plain file's whole text (nothing when the file was unreadable or refused).
void SetIdentifier(edit::ListEntry& entry, std::string read, ScratchReader& scratch) {
    const std::string identifier = entry.encrypted
                                       ? config::IdentifierOf(read).value_or(std::string())
                                       : PlainTextIdentifier(std::move(read), scratch);
    entry.identifier = edit::ListIdentifier(identifier);
    entry.read = true;
}

}  // namespace

std::string PlainTextIdentifier(std::string text, ScratchReader& scratch) {
    return config::ReadIdentifier(scratch.lexer, std::move(text));
}

ConfigurationFiles ListConfigurationFiles(const std::string& folder, int* error) {
    ConfigurationFiles files;
    FolderListing dir(folder);
    if (!dir.ok()) {
        if (error) *error = dir.error();
        return files;
    }
    EachConfigurationFile(dir, error, [&files](std::string_view name, bool encrypted, ListedAs) {
        (encrypted ? files.encrypted : files.plain).emplace_back(name);
    });
    return files;
}

void ReadListIdentifier(edit::ListEntry& entry, const std::string& folder, ScratchReader& scratch) {
    const std::string path = edit::JoinPath(folder, entry.fileName);
    SetIdentifier(entry,
                  entry.encrypted ? ReadFileStart(path, config::kIdentifierReadLimit).data
                                  : ReadWholeFile(path).data,
                  scratch);
}

std::vector<edit::ListEntry> ScanConfigurationFolder(const std::string& folder,
                                                     ScratchReader& scratch, std::size_t readAtOnce,
                                                     int* error) {
    std::vector<edit::ListEntry> entries;
    FolderListing dir(folder);
    if (!dir.ok()) {
        if (error) *error = dir.error();
        return entries;
    }
    struct Found {
        std::string name;
        ListedAs listed;
    };
    std::vector<Found> encrypted, plain;
    EachConfigurationFile(
        dir, error, [&](std::string_view name, bool isEncrypted, ListedAs listed) {
            (isEncrypted ? encrypted : plain).push_back({std::string(name), listed});
        });
    // The first identifiers are read while the listing is fresh: by name in the open folder.
    const int folderFd = dir.fd();
    entries.reserve(encrypted.size() + plain.size());
    for (const bool isEncrypted : {true, false}) {
        for (Found& found : isEncrypted ? encrypted : plain) {
            edit::ListEntry entry;
            entry.encrypted = isEncrypted;
            if (entries.size() < readAtOnce) {
                SetIdentifier(entry,
                              isEncrypted
                                  ? ReadListedFileStart(folderFd, found.name, found.listed,
                                                        config::kIdentifierReadLimit)
                                        .data
                                  : ReadListedWholeFile(folderFd, found.name, found.listed).data,
                              scratch);
            }
            entry.fileName = std::move(found.name);
            entries.push_back(std::move(entry));
        }
    }
    return entries;
}

int ReadNextIdentifiers(std::vector<edit::ListEntry>& entries, const std::string& folder,
                        ScratchReader& scratch, int limit, std::size_t* from) {
    int read = 0;
    std::size_t i = from ? std::min(*from, entries.size()) : 0;
    for (; i < entries.size() && read < limit; ++i) {
        if (entries[i].read) continue;
        ReadListIdentifier(entries[i], folder, scratch);
        ++read;
    }
    if (from) *from = i;
    return read;
}

}  // namespace tkx::platform
