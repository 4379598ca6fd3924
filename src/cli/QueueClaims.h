// The claims that let several writing stations (tkx40ctl watch) share one queue folder, so that
// each configuration reaches exactly one device and each device gets at most one configuration.
//
// Everything lives in QUEUE/.claims, on the queue's file system:
// - station-XXXXXX: a folder of each running station, locked (flock) for the station's life. A
//   configuration is claimed by renaming it from the queue into that folder, which only one
//   station can do. Before a device is written, NAME.writing beside the claimed file says which
//   disk gets it and what config.ini will hold, so that a station that starts after a crash can
//   tell whether the write took place.
// - disk-HASH: the claim of one plugged-in disk (made exclusively, locked by its owner as long as
//   the disk is plugged in), so that no two stations write the same disk.
// A folder or disk claim whose lock nobody holds belongs to a station that is gone.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/DiskIdentity.h"

namespace tkx::cli {

// What NAME.writing holds: the disk about to be written and what it is to get.
struct WriteMark {
    std::string root;
    platform::DiskIdentity identity;
    std::string identifier;
    std::string sha256;  // of the config.ini to be written
};

struct PresentDisk {
    std::string root;
    platform::DiskIdentity identity;
};

// A configuration claimed by a station that is gone, with the mark of its write if one began.
struct StaleClaim {
    std::string file;     // the claimed file; empty when only the mark is left (the file moved on)
    std::string name;     // its name in the queue
    bool marked = false;  // a write had begun; `mark` is empty when its mark cannot be read
    std::optional<WriteMark> mark;
    std::string markPath;
};

// A disk held by this station; closing it (Release) gives the disk up.
class DiskClaim {
public:
    DiskClaim() = default;
    DiskClaim(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
    DiskClaim(DiskClaim&& other) noexcept { *this = std::move(other); }
    DiskClaim& operator=(DiskClaim&& other) noexcept;
    ~DiskClaim() { Release(); }

    bool held() const { return fd_ >= 0; }
    void Release();

private:
    std::string path_;
    int fd_ = -1;
};

class QueueClaims {
public:
    QueueClaims() = default;
    QueueClaims(const QueueClaims&) = delete;
    QueueClaims& operator=(const QueueClaims&) = delete;
    // The station's folder is removed when nothing is left in it.
    ~QueueClaims();

    // Makes and locks this station's folder; 0 or an errno.
    int Open(const std::string& queue);

    // Moves QUEUE/NAME into the station's folder: 0 (and `claimed` set), ENOENT when another
    // station took it first, or another errno.
    int Claim(const std::string& name, std::string& claimed);

    // Puts a claimed file back into the queue under its name (or the next free one); 0 or an
    // errno. `back` is where it is now.
    int Return(const std::string& claimed, std::string& back) const;

    // The mark of a write about to begin, on the medium; 0 or an errno.
    int MarkWriting(const std::string& claimed, const WriteMark& mark) const;
    void Unmark(const std::string& claimed) const;

    // The disk, held for this station; nothing when another station holds it or held it.
    std::optional<DiskClaim> ClaimDisk(const std::string& root,
                                       const platform::DiskIdentity& identity) const;
    // Removes the claim of a disk that went, when no running station holds it.
    void ForgetDisk(const std::string& root, const platform::DiskIdentity& identity) const;

    // The claims of stations that are gone, each of their folders locked by this station until
    // FinishStale(); disk claims of gone stations whose disks are not in `present` are removed.
    std::vector<StaleClaim> TakeOverStale(const std::vector<PresentDisk>& present);
    // Removes the folders taken over, once their claims are dealt with.
    void FinishStale();

    const std::string& folder() const { return folder_; }

private:
    std::string claims_;  // QUEUE/.claims
    std::string queue_;
    std::string folder_;  // this station's
    int lock_ = -1;
    std::vector<std::pair<std::string, int>> stale_;  // folders taken over, with their locks
};

// The text of a mark, and back.
std::string WriteMarkText(const WriteMark& mark);
std::optional<WriteMark> ParseWriteMark(const std::string& text);

}  // namespace tkx::cli
