#include "platform/ConfigurationFolder.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "config/AsciiCase.h"
#include "config/ConfigReader.h"
#include "config/EncryptedFile.h"
#include "edit/ListIdentifier.h"
#include "edit/ProgramSettings.h"
#include "platform/FileIo.h"

namespace tkx::platform {
namespace {

// The next entry of the folder; nothing at its end or on an error (then put into `error`).
const dirent* ReadEntry(DIR* dir, int* error) {
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (!entry && errno != 0 && error) *error = errno;
    return entry;
}

}  // namespace

ConfigurationFiles ListConfigurationFiles(const std::string& folder, int* error) {
    ConfigurationFiles files;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.empty() ? "." : folder.c_str()),
                                                  ::closedir);
    if (!dir) {
        if (error) *error = errno;
        return files;
    }
    while (const dirent* entry = ReadEntry(dir.get(), error)) {
        const std::string_view name = entry->d_name;
        std::vector<std::string>* kind = config::EndsWithIgnoringCase(name, ".cry")
                                             ? &files.encrypted
                                         : config::EndsWithIgnoringCase(name, ".ini") ? &files.plain
                                                                                      : nullptr;
        if (kind == nullptr) continue;
        // The folder's listing tells a regular file from others where the file system knows;
        // a link (followed) or an unknown type is asked for, relative to the folder.
        bool regular = entry->d_type == DT_REG;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat st {};
            regular =
                ::fstatat(::dirfd(dir.get()), entry->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
        }
        if (regular) kind->emplace_back(name);
    }
    return files;
}

void ReadListIdentifier(edit::ListEntry& entry, const std::string& folder, ScratchReader& scratch) {
    const std::string path = edit::JoinPath(folder, entry.fileName);
    std::string identifier;
    if (entry.encrypted) {
        identifier = config::IdentifierOf(ReadFileStart(path, config::kIdentifierReadLimit).data)
                         .value_or(std::string());
    } else {
        // A file that is refused (too large, not a regular file) reads as unreadable.
        scratch.record.ResetToDefaults();
        config::ReadConfiguration(scratch.lexer, ReadWholeFile(path).data, scratch.record);
        identifier = scratch.record.At(config::Item::Identifier).Text[0];
    }
    entry.identifier = edit::ListIdentifier(identifier);
    entry.read = true;
}

std::vector<edit::ListEntry> ScanConfigurationFolder(const std::string& folder,
                                                     ScratchReader& scratch, std::size_t readAtOnce,
                                                     int* error) {
    std::vector<edit::ListEntry> entries;
    ConfigurationFiles files = ListConfigurationFiles(folder, error);
    entries.reserve(files.encrypted.size() + files.plain.size());
    for (const bool encrypted : {true, false}) {
        for (std::string& name : encrypted ? files.encrypted : files.plain) {
            edit::ListEntry entry;
            entry.encrypted = encrypted;
            entry.fileName = std::move(name);
            if (entries.size() < readAtOnce) ReadListIdentifier(entry, folder, scratch);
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
