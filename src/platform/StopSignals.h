// The requests that end a long-running command (Ctrl+C; SIGTERM and SIGHUP on POSIX, Ctrl+Break
// and the console's closing on Windows): held back while it works and let in only while it waits,
// so that a piece of work once begun always finishes.
#pragma once

#include <memory>

namespace tkx::platform {

// Where no descriptor tells of disks plugged in and out (a POSIX system whose mount table cannot
// be opened), a wait ends at least this often, so that the disks are read anew. On Windows a wait
// compares the drive letters this often.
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

    // Waits for a disk to come or go, a stop request or the end of `ms` milliseconds (-1: no
    // end). On POSIX a disk's coming or going is an event of `mountTable` (OpenMountTableWatch);
    // without one (-1) the wait lasts at most kDiskRereadMs. On Windows it is a device-change
    // message or a change of the drive letters since the last wait, and `mountTable` is not used.
    void Wait(int mountTable, int ms) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace tkx::platform
