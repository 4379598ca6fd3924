// Reading input files and replacing files safely. Input files are opened without blocking and
// only regular files are read, at most as much as the format can use, so that a FIFO, a device or
// a huge file never hangs the program or fills its memory. A file is replaced through a temporary
// file in the same folder, flushed to the medium and renamed over the old one, so that a failed
// write never leaves a missing or half-written file behind. All calls go through
// CurrentFileSystem().
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/FileSystem.h"

namespace tkx::platform {

// The most a configuration text (or the settings file) may hold. A configuration text is 55 lines
// of 45 characters, under 3 KiB; a file a few hundred times larger is no configuration and is
// refused instead of read.
inline constexpr std::size_t kTextFileLimit = 1 << 20;

enum class ReadStatus {
    Ok,
    Failed,    // a call failed (`error`): missing, not permitted, an input/output error
    NotAFile,  // a folder, a FIFO, a device, a socket: refused, nothing read
    TooLarge,  // a regular file larger than the limit: refused
};

struct ReadResult {
    std::string data;  // empty unless ok()
    ReadStatus status = ReadStatus::Ok;
    int error = 0;  // errno of the failing call when Failed
    bool ok() const { return status == ReadStatus::Ok; }
    // Refused for what the file is, not because a call failed.
    bool refused() const {
        return status == ReadStatus::NotAFile || status == ReadStatus::TooLarge;
    }
};

// A whole regular file of at most `limit` bytes.
ReadResult ReadWholeFile(const std::string& path, std::size_t limit = kTextFileLimit);

// The first `limit` bytes of a regular file (all of a shorter one).
ReadResult ReadFileStart(const std::string& path, std::size_t limit);

// What the listing of a folder showed a name to be, just before it is read.
enum class ListedAs {
    File,         // a regular file, not a link
    LookedAtFile  // a link or a name of no given type, which a look found to be a regular file
};

// As ReadWholeFile and ReadFileStart, for a name that the listing of the open folder `folder` has
// just shown: that listing was the look before opening. A name listed as a regular file is opened
// without following a link, and looked at once open only when it is larger than a configuration
// text; any other name is looked at once open. A link put in the name's place since fails to open.
ReadResult ReadListedWholeFile(int folder, const std::string& name, ListedAs listed,
                               std::size_t limit = kTextFileLimit);
ReadResult ReadListedFileStart(int folder, const std::string& name, ListedAs listed,
                               std::size_t limit);

// Reads a file as the medium holds it: its cached pages are dropped first (write it and sync it
// before, or the cache cannot let go of them).
ReadResult ReadBackFromMedium(const std::string& path);

// Why a read failed, for a message after the path: "not a regular file", "larger than 1048576
// bytes, ..." or the system's reason.
std::string ReadFailureText(const ReadResult& result);

enum class WriteStatus {
    Ok,
    NotReplaceable,  // the old file has no write permission or its folder is not writable
    Failed,          // the write itself failed; the old file is as it was
    NotDurable,      // the new content replaced the old file, but its folder could not be flushed
    NotAFile,        // a folder, block device or socket: never written
};

struct WriteResult {
    WriteStatus status = WriteStatus::Ok;
    int error = 0;  // errno of the failing call
    // NotReplaceable because the file would hold keys and belongs to another user.
    bool otherOwner = false;
    bool ok() const { return status == WriteStatus::Ok; }
};

// Whose a replaced file becomes. Every file keeps the old file's owner and group where the process
// may give them; a file that holds key material never goes to another user: an old file of
// another owner is refused instead (WriteStatus::NotReplaceable, EPERM, otherOwner), since that
// user would read the keys.
enum class Owner { KeepOld, OursOnly };

// Whether WriteFileSafely may replace the file (or create it): touches nothing. A file whose
// state cannot be learnt (stat fails other than for a missing file) may not be replaced.
WriteResult CheckReplaceable(const std::string& path, Owner owner = Owner::KeepOld);

// An open descriptor that is closed with its owner; it may only be moved.
class OwnedFd {
public:
    OwnedFd() = default;
    explicit OwnedFd(int fd) : fd_(fd) {}
    OwnedFd(OwnedFd&& other) noexcept : fd_(other.Release()) {}
    OwnedFd& operator=(OwnedFd&& other) noexcept;
    ~OwnedFd() { Close(); }
    int get() const { return fd_; }
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void Close();

private:
    int fd_ = -1;
};

// A temporary file beside the file to replace, holding the complete new content on the medium.
// Its writer holds it locked until it is renamed or removed, so that no other write into the
// folder takes it for a leftover.
struct Replacement {
    std::string path;       // the file it replaces
    std::string temporary;  // empty once renamed or removed
    OwnedFd lock;
};

// What a file is to hold: bytes in memory, or everything an open file holds (read from its start).
struct Content {
    Content(const std::string& bytes) : data(bytes) {}  // NOLINT: a text is content
    Content(std::string_view bytes) : data(bytes) {}    // NOLINT
    Content(const char* bytes) : data(bytes) {}         // NOLINT
    static Content OfFile(int fd) {
        Content content{std::string_view()};
        content.fd = fd;
        return content;
    }
    std::string_view data;
    int fd = -1;
};

// Writes the whole content into the open file; 0 or an errno.
int WriteWhole(int fd, const Content& content);

// How a replacement is prepared. A batch of files in one folder may leave the flush of each file
// out and flush the whole file system once (SyncFileSystemOf) before any of them is renamed, and
// may look for leftovers only once.
struct ReplaceOptions {
    std::optional<FileMode> mode;  // the new file's mode instead of the old file's
    bool flush = true;             // fsync the temporary file
    bool removeLeftovers = true;
    Owner owner = Owner::KeepOld;
    // A folder of its own for the temporary file (a batch's staging folder on the same file
    // system), in which it takes the file's own name; empty: beside the file, under
    // TemporaryPattern. A name taken there already fails with EEXIST.
    std::string staging;
};

// Writes the temporary file `.NAME.tkx40-XXXXXX` beside `path`: content written whole, the old
// file's mode (or the options' mode) and (where the process may) its owner and group, fsync'ed
// and closed. The temporary file is created readable and writable by its owner only, so a file
// given such a mode never has wider rights, not even for a moment. Leftover temporary files of
// this naming older than a minute are removed from the folder first. On a failure nothing is left
// behind.
WriteResult PrepareReplacement(const std::string& path, const Content& data,
                               Replacement& replacement, const ReplaceOptions& options = {});

// Renames the prepared file over the old one; 0 or the errno of the rename (the temporary file
// then still stands).
int CommitReplacement(Replacement& replacement);

// Removes a prepared file that is not to be used.
void DiscardReplacement(Replacement& replacement);

// Flushes the folder that holds `path` (its directory entries); 0 or an errno.
int SyncFolderOf(const std::string& path);

// Prepare, commit and flush the folder. Failed: the old file is as it was and the temporary file
// is gone. NotDurable: the new content is in place, the folder flush failed. The old file is
// replaced, not written into: another hard link to it keeps the old content.
WriteResult WriteFileSafely(const std::string& path, const Content& data,
                            std::optional<FileMode> mode = {}, Owner owner = Owner::KeepOld);

// Flushes the whole file system that holds the folder to its medium (syncfs); 0 or an errno.
int SyncFileSystemOf(const std::string& folder);

// A readable description of an errno value.
std::string ErrorText(int error);

}  // namespace tkx::platform
