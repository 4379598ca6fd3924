// A file system that does what the real one does, except that one chosen call fails: the n-th
// write with ENOSPC, the first rename with EROFS, every call from the n-th fsync on (a disk that
// was pulled out), and so on. Put it in place with platform::ScopedFileSystem.
#pragma once

#include <cerrno>
#include <map>
#include <string>

#include "platform/FileSystem.h"

namespace tkx::test {

enum class Call {
    Open,
    MakeTemporary,
    Read,
    Write,
    ChangeMode,
    ChangeOwner,
    Sync,
    SyncFileSystem,
    DropCache,
    Close,
    Rename,
    Unlink,
    Stat,
    StatOpen,
    Access,
    Any,  // every call counts: the n-th call of whatever kind fails
};

struct Fault {
    Call call = Call::Write;
    int occurrence = 1;  // the n-th call of that kind fails
    int error = EIO;
    enum Kind {
        Fails,       // the call fails with `error` (for Close: after closing)
        Short,       // a write writes half its bytes; the next write fails with `error`
        Corrupts,    // a read delivers its bytes with the first one changed
        FailsAfter,  // this call and every later one fail with `error`: the disk is gone
    } kind = Fails;
};

class FaultyFileSystem : public platform::FileSystem {
public:
    explicit FaultyFileSystem(Fault fault) : fault_(fault) {}

    bool Triggered() const { return triggered_; }
    // How many calls of the fault's kind (of any kind for Call::Any) were made.
    int Calls() const {
        const auto found = counts_.find(fault_.call);
        return found == counts_.end() ? 0 : found->second;
    }

    int Open(const std::string& path, int flags, platform::FileMode mode) override {
        if (Fail(Call::Open)) return -1;
        return real_.Open(path, flags, mode);
    }
    int OpenIn(int folder, const std::string& name, int flags) override {
        if (Fail(Call::Open)) return -1;
        return real_.OpenIn(folder, name, flags);
    }
    int MakeTemporary(std::string& pattern) override {
        if (Fail(Call::MakeTemporary)) return -1;
        return real_.MakeTemporary(pattern);
    }
    std::ptrdiff_t Read(int fd, void* buffer, std::size_t size) override {
        if (Fail(Call::Read)) return -1;
        const std::ptrdiff_t n = real_.Read(fd, buffer, size);
        if (corrupting_ && n > 0) {
            corrupting_ = false;
            static_cast<char*>(buffer)[0] ^= 0x20;
        }
        return n;
    }
    std::ptrdiff_t Write(int fd, const void* data, std::size_t size) override {
        if (shortWritten_) return Refuse();
        if (Fail(Call::Write)) return -1;
        if (shortening_ && size > 1) {
            shortening_ = false;
            shortWritten_ = true;
            return real_.Write(fd, data, size / 2);
        }
        return real_.Write(fd, data, size);
    }
    int ChangeMode(int fd, platform::FileMode mode) override {
        return Fail(Call::ChangeMode) ? -1 : real_.ChangeMode(fd, mode);
    }
    int ChangeOwner(int fd, platform::UserId owner, platform::UserId group) override {
        return Fail(Call::ChangeOwner) ? -1 : real_.ChangeOwner(fd, owner, group);
    }
    int Sync(int fd) override { return Fail(Call::Sync) ? -1 : real_.Sync(fd); }
    int SyncFileSystem(int fd) override {
        return Fail(Call::SyncFileSystem) ? -1 : real_.SyncFileSystem(fd);
    }
    int DropCache(int fd) override { return Fail(Call::DropCache) ? -1 : real_.DropCache(fd); }
    int Close(int fd) override {
        // A close that fails has still let go of the descriptor.
        const bool fail = Fail(Call::Close);
        const int result = real_.Close(fd);
        if (fail) errno = fault_.error;
        return fail ? -1 : result;
    }
    int Rename(const std::string& from, const std::string& to) override {
        return Fail(Call::Rename) ? -1 : real_.Rename(from, to);
    }
    int Unlink(const std::string& path) override {
        return Fail(Call::Unlink) ? -1 : real_.Unlink(path);
    }
    int Stat(const std::string& path, platform::FileStatus& result) override {
        return Fail(Call::Stat) ? -1 : real_.Stat(path, result);
    }
    int StatOpen(int fd, platform::FileStatus& result) override {
        return Fail(Call::StatOpen) ? -1 : real_.StatOpen(fd, result);
    }
    int Access(const std::string& path, int mode) override {
        return Fail(Call::Access) ? -1 : real_.Access(path, mode);
    }

private:
    int Refuse() {
        errno = fault_.error;
        return -1;
    }

    // Counts the call; true when it is to fail (errno set).
    bool Fail(Call call) {
        if (gone_) {
            Refuse();
            return true;
        }
        if (fault_.call != Call::Any && call != fault_.call) return false;
        if (++counts_[fault_.call] != fault_.occurrence) return false;
        triggered_ = true;
        switch (fault_.kind) {
            case Fault::Short:
                shortening_ = true;
                return false;
            case Fault::Corrupts:
                corrupting_ = true;
                return false;
            case Fault::FailsAfter:
                gone_ = true;
                break;
            case Fault::Fails:
                break;
        }
        Refuse();
        return true;
    }

    platform::FileSystem& real_ = platform::RealFileSystem();
    Fault fault_;
    std::map<Call, int> counts_;
    bool triggered_ = false;
    bool shortening_ = false;
    bool shortWritten_ = false;
    bool corrupting_ = false;
    bool gone_ = false;
};

}  // namespace tkx::test
