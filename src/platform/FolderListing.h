// One pass over a folder's names, as the system lists them, with what the listing says each name
// is. The folder stays open for the pass, so that its files can be opened by name in it
// (ReadListedWholeFile) while the listing is fresh.
#pragma once

#include <memory>
#include <string>

#include "platform/FileSystem.h"

namespace tkx::platform {

struct ListedName {
    std::string name;  // the long name (never a Windows 8.3 short name)
    // What the listing says: File, Folder, Link, or Other when it does not say.
    FileKind kind = FileKind::Other;
};

class FolderListing {
public:
    // Opens the folder ("" is the working folder); on a failure error() gives the errno.
    explicit FolderListing(const std::string& folder);
    ~FolderListing();
    FolderListing(const FolderListing&) = delete;
    FolderListing& operator=(const FolderListing&) = delete;

    bool ok() const;
    int error() const;
    // The next name, "." and ".." left out; false at the end or on an error (then error()).
    bool Next(ListedName& entry);
    // The open folder, for FileSystem::OpenIn.
    int fd() const;
    // What a name of the folder is, links followed; Other when it cannot be learnt.
    FileKind KindOf(const std::string& name) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace tkx::platform
