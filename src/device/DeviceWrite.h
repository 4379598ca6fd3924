// Writing the configuration onto the device's disk, without windows: `config.ini` and `clock.txt`
// into the disk's root. Both new files are first written completely into temporary files and
// flushed, then renamed over the old ones, the file system flushed to the medium and `config.ini`
// read back from it. A failure before the first rename leaves both old files; one after it says
// which files on the disk are new. The result is the message the command ends with; the window
// and tkx40ctl show it each in their way.
#pragma once

#include <string>

#include "config/Command.h"

namespace tkx::exporting {

inline constexpr const char* kConfigFileName = "config.ini";
inline constexpr const char* kClockFileName = "clock.txt";
// The clock file holds these ten bytes, no line end.
inline constexpr const char* kClockFileContent = "clock file";

// Texts in UTF-8; CR LF starts a new line.
struct DeviceWriteResult {
    bool written = false;  // true: both files are on the medium (confirmation window)
    std::string first;     // the confirmation's first text, or the error text
    std::string second;    // the confirmation's second text, or the recommendation
    // After a failure: the file being handled and the system's reason (an errno; EIO when the
    // file read back from the medium differs from what was written).
    std::string path;
    int error = 0;
};

// What the disk holds after a failure that came once config.ini had been replaced.
enum class DeviceFiles {
    NewConfigOldClock,
    NewConfigNoClock,    // there was no clock.txt before
    BothNewUnconfirmed,  // both replaced, but not confirmed on the medium
};

// The error window for such a failure: the file being handled, what the disk holds, and that the
// device must be written again.
DeviceWriteResult HalfWrittenFailure(const std::string& path, DeviceFiles files);

// The path of a file in the root folder of a disk.
std::string DeviceFilePath(const std::string& root, const std::string& name);

// 0 when `root` is a folder the files can go into; otherwise the system's reason why not (ENOTDIR
// for something other than a folder).
int DiskRootError(const std::string& root);

DeviceWriteResult WriteToDevice(const config::T_GK_OKM_Command& record, const std::string& root);

}  // namespace tkx::exporting
