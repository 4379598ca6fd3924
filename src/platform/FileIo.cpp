#include "platform/FileIo.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/FileSystem.h"
#include "platform/PathText.h"
#include "platform/TemporaryFiles.h"

namespace tkx::platform {
namespace {

std::string FolderOf(const std::string& path) {
    const auto slash = LastSeparator(path);
    if (slash == std::string::npos) return ".";
    // The root keeps its separator: "/", or a drive's "C:\".
    const bool root = slash == 0 || (slash == 2 && path[1] == ':');
    return path.substr(0, root ? slash + 1 : slash);
}

std::string BaseNameOf(const std::string& path) {
    const auto slash = LastSeparator(path);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool WriteAll(FileSystem& fs, int fd, std::string_view data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const std::ptrdiff_t n = fs.Write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Writes the content: its bytes, or what its file holds from the start, piece by piece.
bool WriteContent(FileSystem& fs, int fd, const Content& content) {
    if (content.fd < 0) return WriteAll(fs, fd, content.data);
    constexpr std::size_t kPiece = 256 * 1024;
    std::string piece(kPiece, '\0');
    for (std::uint64_t at = 0;;) {
        const std::ptrdiff_t n = ReadAt(content.fd, piece.data(), piece.size(), at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        if (!WriteAll(fs, fd, std::string_view(piece.data(), static_cast<std::size_t>(n)))) {
            return false;
        }
        at += static_cast<std::uint64_t>(n);
    }
}

// Runs `action` on the open folder; returns 0 or the errno of the first failing call.
template <typename Action>
int OnFolder(FileSystem& fs, const std::string& folder, Action action) {
    const int fd = fs.Open(folder, open_flag::kFolder, 0);
    if (fd < 0) return errno;
    int result = action(fd) == 0 ? 0 : errno;
    if (fs.Close(fd) != 0 && result == 0) result = errno;
    return result;
}

// Reads an open file until its end or `limit` bytes, after what `data` holds already; 0 or the
// errno of the failing call. The buffer grows with what arrives, from the size the file claims,
// so that a small file never costs the whole limit.
int ReadUpTo(FileSystem& fs, int fd, std::size_t limit, std::size_t expected, std::string& data) {
    constexpr std::size_t kChunk = 64 * 1024;
    std::size_t done = data.size();
    // One byte more than the file's size, so that the end is seen in the next read: a buffer no
    // larger than the file, whose filling would otherwise cost more than reading a small file.
    data.resize(std::max(done, std::min(limit, expected + 1)));
    while (done < limit) {
        if (done == data.size()) data.resize(std::min(limit, data.size() + kChunk));
        const std::ptrdiff_t n = fs.Read(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            data.clear();
            return errno;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    data.resize(done);
    return 0;
}

enum class ReadMode { Whole, Start, FromMedium };

ReadResult Refused(ReadStatus status) { return {{}, status, 0}; }
ReadResult FailedRead(int error) { return {{}, ReadStatus::Failed, error}; }

// The first piece of a file that its folder's listing gave as a regular file: as large as any
// configuration text, so that only a file that fills it needs to be looked at.
constexpr std::size_t kFirstPiece = 4096;

// Reads the open file. It is looked at first, so that only a regular file is read and a whole one
// larger than the limit is refused unread; with `lookOnlyIfLarge`, a first piece is read before
// and the file is looked at only when it fills that piece.
ReadResult ReadOpen(FileSystem& fs, int fd, std::size_t limit, ReadMode mode,
                    bool lookOnlyIfLarge) {
    const std::size_t readLimit = mode == ReadMode::Start ? limit : limit + 1;
    ReadResult result;
    if (lookOnlyIfLarge) {
        // Read into a buffer of its own, so that the text's is no larger than what arrived.
        const std::size_t first = std::min(readLimit, kFirstPiece);
        char piece[kFirstPiece];
        std::size_t done = 0;
        while (done < first) {
            const std::ptrdiff_t n = fs.Read(fd, piece + done, first - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return FailedRead(errno);
            if (n == 0) break;
            done += static_cast<std::size_t>(n);
        }
        result.data.assign(piece, done);
        if (done < first || first == readLimit) {
            if (mode != ReadMode::Start && result.data.size() > limit) {
                return Refused(ReadStatus::TooLarge);
            }
            return result;
        }
    }
    FileStatus st;
    if (fs.StatOpen(fd, st) != 0) return FailedRead(errno);
    if (st.kind != FileKind::File) return Refused(ReadStatus::NotAFile);
    if (mode == ReadMode::Whole && static_cast<std::size_t>(st.size) > limit) {
        return Refused(ReadStatus::TooLarge);
    }
    if (mode == ReadMode::FromMedium && fs.DropCache(fd) != 0) return FailedRead(errno);
    if (const int error =
            ReadUpTo(fs, fd, readLimit, static_cast<std::size_t>(st.size), result.data);
        error != 0) {
        return FailedRead(error);
    }
    if (mode != ReadMode::Start && result.data.size() > limit) {
        // It grew while it was read, or it is a file whose size the system does not tell.
        return Refused(ReadStatus::TooLarge);
    }
    return result;
}

// Closes a file that was read; a failed close fails a read from the medium.
ReadResult Closed(FileSystem& fs, int fd, ReadResult result, ReadMode mode) {
    if (fs.Close(fd) != 0 && result.ok() && mode == ReadMode::FromMedium) {
        result = FailedRead(errno);
    }
    if (!result.ok()) result.data.clear();
    return result;
}

ReadResult Read(const std::string& path, std::size_t limit, ReadMode mode) {
    FileSystem& fs = CurrentFileSystem();
    // Looked at before it is opened, so that no device is ever opened; and once more after,
    // in case the name was given to another file between the two.
    FileStatus st;
    if (fs.Stat(path, st) != 0) return FailedRead(errno);
    if (st.kind != FileKind::File) return Refused(ReadStatus::NotAFile);
    const int fd = fs.Open(path, open_flag::kNoWait | open_flag::kNoTerminal, 0);
    if (fd < 0) return FailedRead(errno);
    return Closed(fs, fd, ReadOpen(fs, fd, limit, mode, false), mode);
}

// A file of an open folder whose listing was the look before opening. A name listed as a
// regular file is opened without following a link, so that nothing but a regular file or a
// FIFO (read without waiting) can be behind it, even if the name was given to another file
// since; it is looked at only when it turns out larger than a configuration text.
ReadResult ReadListed(int folder, const std::string& name, ListedAs listed, std::size_t limit,
                      ReadMode mode) {
    FileSystem& fs = CurrentFileSystem();
    const bool file = listed == ListedAs::File;
    const int fd =
        fs.OpenIn(folder, name,
                  open_flag::kNoWait | open_flag::kNoTerminal | (file ? open_flag::kNoFollow : 0));
    if (fd < 0) return FailedRead(errno);
    return Closed(fs, fd, ReadOpen(fs, fd, limit, mode, file), mode);
}

// The old file of a replacement: whether it exists and its state. A stat that fails other than
// for a missing file gives its errno.
int StatOld(FileSystem& fs, const std::string& path, FileStatus& old, bool& exists) {
    exists = fs.Stat(path, old) == 0;
    if (exists || errno == ENOENT) return 0;
    return errno;
}

// Gives the new file the old one's owner and group where the process may: root may give both,
// an owner may give a group it belongs to; a refusal keeps the process's own.
int KeepOwner(FileSystem& fs, int fd, const FileStatus& old) {
    if (old.owner == EffectiveUser() && old.group == EffectiveGroup()) return 0;
    if (fs.ChangeOwner(fd, old.owner, old.group) == 0) return 0;
    if (errno != EPERM) return errno;
    if (old.group == EffectiveGroup()) return 0;
    if (fs.ChangeOwner(fd, kUnchangedId, old.group) == 0) return 0;
    return errno == EPERM ? 0 : errno;
}

}  // namespace

int WriteWhole(int fd, const Content& content) {
    return WriteContent(CurrentFileSystem(), fd, content) ? 0 : errno;
}

ReadResult ReadWholeFile(const std::string& path, std::size_t limit) {
    return Read(path, limit, ReadMode::Whole);
}

ReadResult ReadFileStart(const std::string& path, std::size_t limit) {
    return Read(path, limit, ReadMode::Start);
}

ReadResult ReadListedWholeFile(int folder, const std::string& name, ListedAs listed,
                               std::size_t limit) {
    return ReadListed(folder, name, listed, limit, ReadMode::Whole);
}

ReadResult ReadListedFileStart(int folder, const std::string& name, ListedAs listed,
                               std::size_t limit) {
    return ReadListed(folder, name, listed, limit, ReadMode::Start);
}

ReadResult ReadBackFromMedium(const std::string& path) {
    return Read(path, kTextFileLimit, ReadMode::FromMedium);
}

std::string ReadFailureText(const ReadResult& result) {
    switch (result.status) {
        case ReadStatus::NotAFile:
            return "not a regular file";
        case ReadStatus::TooLarge:
            return "larger than " + std::to_string(kTextFileLimit) +
                   " bytes, more than a configuration text can hold";
        case ReadStatus::Failed:
            return ErrorText(result.error);
        case ReadStatus::Ok:
            break;
    }
    return {};
}

WriteResult CheckReplaceable(const std::string& path, Owner owner) {
    FileSystem& fs = CurrentFileSystem();
    FileStatus old;
    bool exists = false;
    if (const int error = StatOld(fs, path, old, exists); error != 0) {
        return {WriteStatus::Failed, error};
    }
    if (exists) {
        if (old.kind == FileKind::Folder) return {WriteStatus::NotAFile, EISDIR};
        if (owner == Owner::OursOnly && old.owner != EffectiveUser()) {
            return {WriteStatus::NotReplaceable, EPERM, true};
        }
        if ((old.mode & 0222) == 0) {
            return {WriteStatus::NotReplaceable, EACCES};
        }
    }
    if (fs.Access(FolderOf(path), kMayWrite) != 0) {
        const int error = errno;
        const bool readOnly = error == EACCES || error == EPERM || error == EROFS;
        return {readOnly ? WriteStatus::NotReplaceable : WriteStatus::Failed, error};
    }
    return {};
}

WriteResult PrepareReplacement(const std::string& path, const Content& data,
                               Replacement& replacement, const ReplaceOptions& options) {
    FileSystem& fs = CurrentFileSystem();
    replacement = {path, {}, OwnedFd()};
    if (const WriteResult check = CheckReplaceable(path, options.owner); !check.ok()) return check;
    FileStatus old;
    bool exists = false;
    if (const int error = StatOld(fs, path, old, exists); error != 0) {
        return {WriteStatus::Failed, error};
    }
    if (options.owner == Owner::OursOnly && exists && old.owner != EffectiveUser()) {
        return {WriteStatus::NotReplaceable, EPERM, true};
    }
    const FileMode mode = options.mode ? *options.mode : exists ? old.mode : NewFileMode();

    const std::string folder = FolderOf(path);
    if (options.removeLeftovers) RemoveLeftoverTemporaries(folder);
    std::string temp;
    int fd = -1;
    if (options.staging.empty()) {
        temp = folder + "/" + TemporaryPattern(BaseNameOf(path));
        fd = fs.MakeTemporary(temp);
        if (fd < 0) return {WriteStatus::Failed, errno};
        // Held from now until the rename: the file is no leftover while its writer runs.
        const int lock = DuplicateFd(fd);
        if (lock < 0 || HoldAsWriter(lock) != 0) {
            const int error = errno;
            if (lock >= 0) CloseFd(lock);
            fs.Close(fd);
            fs.Unlink(temp);
            return {WriteStatus::Failed, error};
        }
        replacement.lock = OwnedFd(lock);
    } else {
        temp = options.staging + "/" + BaseNameOf(path);
        fd = fs.Open(
            temp,
            open_flag::kWrite | open_flag::kCreate | open_flag::kExclusive | open_flag::kNoFollow,
            0600);
        if (fd < 0) return {WriteStatus::Failed, errno};
    }

    int error = WriteContent(fs, fd, data) ? 0 : errno;
    // The old file looked at is ours when it holds keys (CheckReplaceable): the new one stays
    // ours even if another user's file took the name since.
    if (error == 0 && exists) error = KeepOwner(fs, fd, old);
    if (error == 0 && (fs.ChangeMode(fd, mode) != 0 || (options.flush && fs.Sync(fd) != 0))) {
        error = errno;
    }
    if (fs.Close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        fs.Unlink(temp);
        replacement.lock.Close();
        return {WriteStatus::Failed, error};
    }
    replacement.temporary = std::move(temp);
    return {};
}

int CommitReplacement(Replacement& replacement) {
    if (CurrentFileSystem().Rename(replacement.temporary, replacement.path) != 0) return errno;
    replacement.temporary.clear();
    replacement.lock.Close();
    return 0;
}

void DiscardReplacement(Replacement& replacement) {
    if (!replacement.temporary.empty()) CurrentFileSystem().Unlink(replacement.temporary);
    replacement.temporary.clear();
    replacement.lock.Close();
}

OwnedFd& OwnedFd::operator=(OwnedFd&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = other.Release();
    }
    return *this;
}

void OwnedFd::Close() {
    if (fd_ >= 0) CloseFd(fd_);
    fd_ = -1;
}

int SyncFolderOf(const std::string& path) {
    FileSystem& fs = CurrentFileSystem();
    return OnFolder(fs, FolderOf(path), [&fs](int dir) { return fs.Sync(dir); });
}

WriteResult WriteFileSafely(const std::string& path, const Content& data,
                            std::optional<FileMode> mode, Owner owner) {
    Replacement replacement;
    if (const WriteResult prepared = PrepareReplacement(
            path, data, replacement, {.mode = mode, .owner = owner, .staging = {}});
        !prepared.ok()) {
        return prepared;
    }
    if (const int error = CommitReplacement(replacement); error != 0) {
        DiscardReplacement(replacement);
        return {WriteStatus::Failed, error};
    }
    if (const int error = SyncFolderOf(path); error != 0) return {WriteStatus::NotDurable, error};
    return {};
}

int SyncFileSystemOf(const std::string& folder) {
    FileSystem& fs = CurrentFileSystem();
    return OnFolder(fs, folder, [&fs](int dir) { return fs.SyncFileSystem(dir); });
}

std::string ErrorText(int error) { return std::strerror(error); }

}  // namespace tkx::platform
