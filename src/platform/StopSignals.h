// The requests that end a long-running command (Ctrl+C; SIGTERM and SIGHUP on POSIX, Ctrl+Break
// and the console's closing on Windows): held back while it works and let in only while it waits,
// so that a piece of work once begun always finishes.
#pragma once

#include <memory>

namespace tkx::platform {

// Where the system gives no descriptor that tells of disks plugged in and out (Windows:
// OpenMountTableWatch gives -1), a wait ends at least this often, so that the disks are read anew.
inline constexpr int kDiskRereadMs = 1000;

// For its life, the stop requests are caught and held back; on POSIX SIGPIPE is ignored too (a
// closed terminal or pipe makes writing the progress fail, not the process end).
class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Whether a stop request came (or waits to be let in).
    bool Asked() const;

    // Waits for an event of `mountTable` (OpenMountTableWatch: a change of the mount table), a
    // stop request or the end of `ms` milliseconds (-1: no end). Without a mount table (-1) the
    // wait lasts at most kDiskRereadMs.
    void Wait(int mountTable, int ms) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace tkx::platform
