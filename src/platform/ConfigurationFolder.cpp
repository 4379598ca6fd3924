#include "platform/ConfigurationFolder.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "config/AsciiCase.h"
#include "config/ConfigReader.h"
#include "config/EncryptedFile.h"
#include "edit/ListIdentifier.h"
#include "edit/ProgramSettings.h"
#include "platform/FileIo.h"

namespace tkx::platform {
std::vector<std::string> FilesWithExtension(const std::string& folder, std::string_view extension) {
    std::vector<std::string> names;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.empty() ? "." : folder.c_str()),
                                                  ::closedir);
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (!config::EndsWithIgnoringCase(name, extension)) continue;
        struct stat st {};
        if (::stat(edit::JoinPath(folder, name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
            continue;
        }
        names.push_back(name);
    }
    return names;
}

void ReadListIdentifier(edit::ListEntry& entry, const std::string& folder, ScratchReader& scratch) {
    const std::string path = edit::JoinPath(folder, entry.fileName);
    std::string identifier;
    if (entry.encrypted) {
        identifier = config::ReadIdentifier(path).value_or(std::string());
    } else {
        scratch.record.ResetToDefaults();
        config::ReadConfiguration(scratch.lexer, ReadWholeFile(path).data, scratch.record);
        identifier = scratch.record.At(config::Item::Identifier).Text[0];
    }
    entry.identifier = edit::ListIdentifier(identifier);
    entry.read = true;
}

std::vector<edit::ListEntry> ScanConfigurationFolder(const std::string& folder,
                                                     ScratchReader& scratch,
                                                     std::size_t readAtOnce) {
    std::vector<edit::ListEntry> entries;
    for (const bool encrypted : {true, false}) {
        for (std::string& name : FilesWithExtension(folder, encrypted ? ".cry" : ".ini")) {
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
