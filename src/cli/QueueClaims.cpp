#include "cli/QueueClaims.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <sstream>

#include "config/Sha256.h"
#include "platform/FileIo.h"
#include "platform/MoveFile.h"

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
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The names in a folder, "." and ".." left out.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    return names;
}

// A lock that only a running holder keeps: taken at once or not at all.
bool TryLock(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; }

std::string DiskClaimName(const std::string& root, const platform::DiskIdentity& identity) {
    return kDiskPrefix + config::Sha256Hex(root + "\n" + identity.mountId + "\n" + identity.device +
                                           "\n" + identity.serial)
                             .substr(0, 24);
}

// Removes a disk claim whose holder is gone (or gave it up); a held one stays.
void RemoveIfUnheld(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    if (TryLock(fd)) ::unlink(path.c_str());
    ::close(fd);
}

}  // namespace

DiskClaim& DiskClaim::operator=(DiskClaim&& other) noexcept {
    if (this != &other) {
        Release();
        path_ = std::move(other.path_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

void DiskClaim::Release() {
    if (fd_ < 0) return;
    ::unlink(path_.c_str());
    ::close(fd_);
    fd_ = -1;
}

QueueClaims::~QueueClaims() {
    FinishStale();
    if (lock_ < 0) return;
    ::rmdir(folder_.c_str());  // only when empty: what is left is for the next start
    ::close(lock_);
}

int QueueClaims::Open(const std::string& queue) {
    queue_ = queue;
    claims_ = queue + "/" + kClaimsFolder;
    if (::mkdir(claims_.c_str(), 0777) != 0 && errno != EEXIST) return errno;
    // Made under a name that no station looks at, locked, and only then given its name, so that
    // a station that starts meanwhile never takes it for the folder of one that is gone.
    std::string made = claims_ + "/.new-XXXXXX";
    if (::mkdtemp(made.data()) == nullptr) return errno;
    lock_ = ::open(made.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int error = lock_ < 0 ? errno : 0;
    if (error == 0 && !TryLock(lock_)) error = errno;
    if (error == 0) {
        folder_ = claims_ + "/" + kStationPrefix + made.substr(made.size() - 6);
        if (::rename(made.c_str(), folder_.c_str()) != 0) error = errno;
    }
    if (error != 0) {
        ::rmdir(made.c_str());
        if (lock_ >= 0) ::close(lock_);
        lock_ = -1;
    }
    return error;
}

int QueueClaims::Claim(const std::string& name, std::string& claimed) {
    const std::string target = folder_ + "/" + name;
    if (::rename((queue_ + "/" + name).c_str(), target.c_str()) != 0) return errno;
    claimed = target;
    return 0;
}

int QueueClaims::Return(const std::string& claimed, std::string& back) const {
    const platform::MoveResult moved = platform::MoveIntoFolder(claimed, queue_);
    back = moved.moved ? moved.path : claimed;
    return moved.moved ? 0 : moved.error;
}

int QueueClaims::MarkWriting(const std::string& claimed, const WriteMark& mark) const {
    const platform::WriteResult written =
        platform::WriteFileSafely(claimed + kMarkSuffix, WriteMarkText(mark));
    return written.ok() ? 0 : written.error != 0 ? written.error : EIO;
}

void QueueClaims::Unmark(const std::string& claimed) const {
    ::unlink((claimed + kMarkSuffix).c_str());
}

std::optional<DiskClaim> QueueClaims::ClaimDisk(const std::string& root,
                                                const platform::DiskIdentity& identity) const {
    const std::string path = claims_ + "/" + DiskClaimName(root, identity);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return std::nullopt;
    // Another station may look at the claim for a moment (to see whether its holder is gone):
    // wait for it.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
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
                plugged = plugged || name == DiskClaimName(disk.root, disk.identity);
            }
            // A disk claimed by a station that is gone stays claimed while it is plugged in: it
            // may hold what that station wrote.
            if (!plugged) RemoveIfUnheld(path);
            continue;
        }
        if (!StartsWith(name, kStationPrefix) || path == folder_) continue;
        const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        if (!TryLock(fd)) {
            ::close(fd);
            continue;
        }
        stale_.emplace_back(path, fd);
        for (const std::string& entry : Names(path)) {
            if (entry.front() == '.') continue;  // a temporary file of a mark
            const std::string file = path + "/" + entry;
            if (EndsWith(entry, kMarkSuffix)) {
                const std::string claimed =
                    file.substr(0, file.size() - std::string(kMarkSuffix).size());
                struct stat st {};
                if (::lstat(claimed.c_str(), &st) == 0) continue;  // taken with its file
                const platform::ReadResult text = platform::ReadWholeFile(file);
                claims.push_back({{}, BaseNameOf(claimed), true, ParseWriteMark(text.data), file});
                continue;
            }
            StaleClaim claim{file, entry, false, std::nullopt, file + kMarkSuffix};
            struct stat st {};
            claim.marked = ::lstat(claim.markPath.c_str(), &st) == 0;
            if (claim.marked)
                claim.mark = ParseWriteMark(platform::ReadWholeFile(claim.markPath).data);
            claims.push_back(std::move(claim));
        }
    }
    return claims;
}

void QueueClaims::FinishStale() {
    for (const auto& [path, fd] : stale_) {
        ::rmdir(path.c_str());
        ::close(fd);
    }
    stale_.clear();
}

std::string WriteMarkText(const WriteMark& mark) {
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
        if (!std::getline(lines, *field)) return std::nullopt;
    }
    return mark;
}

}  // namespace tkx::cli
