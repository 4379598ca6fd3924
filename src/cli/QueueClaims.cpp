/*
 * Lets several stations share one queue folder through files under QUEUE/.claims, judging whether
 * a claim is alive by whether its lock can be taken. Open makes and locks this station's folder.
 * Claim renames queue files into that folder, and MarkWriting/Unmark surround a device write with
 * a NAME.writing file. ClaimDisk creates a disk-HASH file exclusively and keeps it locked through
 * a DiskClaim. TakeOverStale locks the folders of gone stations and reports their claims, and
 * FinishStale, which the destructor also calls, lets those folders go.
 */
#include "cli/QueueClaims.h"

#include <cerrno>
#include <sstream>

#include "config/Sha256.h"
#include "platform/FileIo.h"
#include "platform/FileLocks.h"
#include "platform/FileSystem.h"
#include "platform/FolderListing.h"
#include "platform/MoveFile.h"
#include "platform/PathText.h"
#include "platform/TemporaryFiles.h"

namespace tkx::cli {
namespace {

constexpr const char* kClaimsFolder = ".claims";
constexpr const char* kStationPrefix = "station-";
constexpr const char* kDiskPrefix = "disk-";
constexpr const char* kMarkSuffix = ".writing";

bool StartsWith(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string BaseNameOf(const std::string& path) {
    const auto slash = platform::LastSeparator(path);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The names in a folder, "." and ".." left out.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    platform::FolderListing dir(folder);
    platform::ListedName entry;
    while (dir.Next(entry)) names.push_back(entry.name);
    return names;
}

// Whether a name is there; one that cannot be looked at counts as there.
bool Exists(const std::string& path) {
    platform::FileStatus st;
    // A stat failure other than ENOENT counts as present, so a claim that cannot be looked at is
    // never treated as gone.
    return platform::RealFileSystem().Stat(path, st) == 0 || errno != ENOENT;
}

std::string DiskClaimName(const std::string& root, const platform::DiskIdentity& identity) {
    // Root, mount id, device and serial are hashed together and the first 24 hex digits are kept,
    // so each station derives the same name for the same disk at the same root.
    return kDiskPrefix + config::Sha256Hex(root + "\n" + identity.mountId + "\n" + identity.device +
                                           "\n" + identity.serial)
                             .substr(0, 24);
}

// Removes a disk claim whose holder is gone (or gave it up); a held one stays.
void RemoveIfUnheld(const std::string& path) {
    namespace f = platform::open_flag;
    platform::FileSystem& fs = platform::RealFileSystem();
    const int fd = fs.Open(path, f::kRead | f::kNoFollow | f::kNoWait, 0);
    if (fd < 0) return;
    // TryHold succeeds only when no station holds the file; the name is unlinked while this
    // station holds it, and Close then drops the hold.
    if (platform::TryHold(fd)) fs.Unlink(path);
    fs.Close(fd);
}

}  // namespace

DiskClaim& DiskClaim::operator=(DiskClaim&& other) noexcept {
    if (this != &other) {
        // The claim held before the move is given up first; the source is left with fd -1, so its
        // destructor does nothing.
        Release();
        path_ = std::move(other.path_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

void DiskClaim::Release() {
    if (fd_ < 0) return;
    // The name goes while the lock is still held, so no other station finds the file unheld under
    // that name in between.
    platform::RealFileSystem().Unlink(path_);
    platform::CloseFd(fd_);
    fd_ = -1;
}

QueueClaims::~QueueClaims() {
    FinishStale();
    if (lock_ < 0) return;
    // Removed only when empty: what is left is for the next start.
    platform::LetGoOfFolder(lock_, folder_);
}

int QueueClaims::Open(const std::string& queue) {
    queue_ = queue;
    claims_ = queue + "/" + kClaimsFolder;
    // An existing .claims folder is expected, since every station shares it.
    if (platform::MakeFolder(claims_, 0777) != 0 && errno != EEXIST) return errno;
    // Made under a name that no station looks at, locked, and only then given its name, so that
    // a station that starts meanwhile never takes it for the folder of one that is gone.
    std::string made = claims_ + "/.new-XXXXXX";
    if (const int error = platform::MakeUniqueFolder(made); error != 0) return error;
    lock_ = platform::OpenHeldFolder(made, false);
    int error = lock_ < 0 ? errno : 0;
    if (error == 0) {
        // The six characters MakeUniqueFolder put in place of XXXXXX are kept, so ".new-a1b2c3"
        // becomes "station-a1b2c3".
        folder_ = claims_ + "/" + kStationPrefix + made.substr(made.size() - 6);
        if (platform::RenameHeldFolder(lock_, made, folder_) != 0) error = errno;
    }
    if (error != 0) {
        if (lock_ >= 0) {
            platform::LetGoOfFolder(lock_, made);
        } else {
            platform::RemoveFolder(made);
        }
        // After a failure lock_ is -1, so the destructor lets go of nothing.
        lock_ = -1;
    }
    return error;
}

int QueueClaims::Claim(const std::string& name, std::string& claimed) {
    const std::string target = folder_ + "/" + name;
    // The target lies inside .claims, on the queue's file system, so this is a single rename and
    // not a copy.
    if (platform::RealFileSystem().Rename(queue_ + "/" + name, target) != 0) return errno;
    claimed = target;
    return 0;
}

int QueueClaims::Return(const std::string& claimed, std::string& back) const {
    const platform::MoveResult moved = platform::MoveIntoFolder(claimed, queue_);
    // On failure `back` stays the claimed path, so the caller always knows where the file is.
    back = moved.moved ? moved.path : claimed;
    return moved.moved ? 0 : moved.error;
}

int QueueClaims::MarkWriting(const std::string& claimed, const WriteMark& mark) const {
    const platform::WriteResult written =
        platform::WriteFileSafely(claimed + kMarkSuffix, WriteMarkText(mark));
    // A failure that carries no errno is reported as EIO, so a failed write never returns 0.
    return written.ok() ? 0 : written.error != 0 ? written.error : EIO;
}

void QueueClaims::Unmark(const std::string& claimed) const {
    platform::RealFileSystem().Unlink(claimed + kMarkSuffix);
}

std::optional<DiskClaim> QueueClaims::ClaimDisk(const std::string& root,
                                                const platform::DiskIdentity& identity) const {
    const std::string path = claims_ + "/" + DiskClaimName(root, identity);
    namespace f = platform::open_flag;
    const int fd = platform::RealFileSystem().Open(
        path, f::kReadWrite | f::kCreate | f::kExclusive | f::kNoFollow, 0666);
    if (fd < 0) return std::nullopt;
    // Another station may look at the claim for a moment (to see whether its holder is gone):
    // wait for it.
    platform::HoldAsWriter(fd);
    return DiskClaim(path, fd);
}

void QueueClaims::ForgetDisk(const std::string& root,
                             const platform::DiskIdentity& identity) const {
    RemoveIfUnheld(claims_ + "/" + DiskClaimName(root, identity));
}

std::vector<StaleClaim> QueueClaims::TakeOverStale(const std::vector<PresentDisk>& present) {
    std::vector<StaleClaim> claims;
    for (const std::string& name : Names(claims_)) {
        const std::string path = claims_ + "/" + name;
        if (StartsWith(name, kDiskPrefix)) {
            bool plugged = false;
            for (const PresentDisk& disk : present) {
                // A stale disk claim is matched against every present disk by recomputing its
                // name.
                plugged = plugged || name == DiskClaimName(disk.root, disk.identity);
            }
            // A disk claimed by a station that is gone stays claimed while it is plugged in: it
            // may hold what that station wrote.
            if (!plugged) RemoveIfUnheld(path);
            continue;
        }
        if (!StartsWith(name, kStationPrefix) || path == folder_) continue;
        // OpenHeldFolder fails while a running station holds the folder, so only folders of gone
        // stations are taken over.
        const int fd = platform::OpenHeldFolder(path, false);
        if (fd < 0) continue;
        stale_.emplace_back(path, fd);
        for (const std::string& entry : Names(path)) {
            // `entry.front()` is safe because the listing never yields an empty name.
            if (entry.front() == '.') continue;  // a temporary file of a mark
            const std::string file = path + "/" + entry;
            if (EndsWith(entry, kMarkSuffix)) {
                const std::string claimed =
                    file.substr(0, file.size() - std::string(kMarkSuffix).size());
                // A mark whose file is still in the folder is reported together with that file
                // below.
                if (Exists(claimed)) continue;  // taken with its file
                const platform::ReadResult text = platform::ReadWholeFile(file);
                // The file moved on after its write began: the claim is reported with an empty
                // file and marked true, and its mark is empty if the text does not parse.
                claims.push_back({{}, BaseNameOf(claimed), true, ParseWriteMark(text.data), file});
                continue;
            }
            StaleClaim claim{file, entry, false, std::nullopt, file + kMarkSuffix};
            claim.marked = Exists(claim.markPath);
            if (claim.marked)
                claim.mark = ParseWriteMark(platform::ReadWholeFile(claim.markPath).data);
            claims.push_back(std::move(claim));
        }
    }
    return claims;
}

void QueueClaims::FinishStale() {
    for (const auto& [path, fd] : stale_) {
        platform::LetGoOfFolder(fd, path);
    }
    stale_.clear();
}

std::string WriteMarkText(const WriteMark& mark) {
    // Six fields, each ending in '\n', in the order ParseWriteMark reads them back.
    std::string text;
    for (const std::string* field : {&mark.root, &mark.identity.mountId, &mark.identity.device,
                                     &mark.identity.serial, &mark.identifier, &mark.sha256}) {
        text += *field + "\n";
    }
    return text;
}

std::optional<WriteMark> ParseWriteMark(const std::string& text) {
    WriteMark mark;
    std::istringstream lines(text);
    for (std::string* field : {&mark.root, &mark.identity.mountId, &mark.identity.device,
                               &mark.identity.serial, &mark.identifier, &mark.sha256}) {
        // Text with fewer than six lines, empty text included, gives nothing.
        if (!std::getline(lines, *field)) return std::nullopt;
    }
    return mark;
}

}  // namespace tkx::cli
