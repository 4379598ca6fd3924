// Writing an output file that the user named (tkx40ctl -o and --pdf, the window's save): the path
// may be a symbolic link, a FIFO or a device as well as a regular file.
#pragma once

#include <optional>
#include <string>

#include "platform/FileIo.h"

namespace tkx::platform {

// A regular file (or none) is replaced safely (WriteFileSafely); a symbolic link is followed and
// its regular target (or the missing file it names) replaced safely in the target's folder; a
// FIFO, a character device or the process's own standard streams (/dev/stdout, /dev/fd/N) are
// written into plainly, without a rename; a folder or anything else gives NotAFile. A file replaced
// or made takes `mode` when it is given, and never has wider rights meanwhile.
// With Owner::OursOnly (a file that holds keys), a FIFO of another user is refused as well.
WriteResult WriteOutputFile(const std::string& path, const Content& data,
                            std::optional<FileMode> mode = {}, Owner owner = Owner::KeepOld);

// Whether WriteOutputFile could write the path, touching nothing: a missing file needs a folder
// that may be written, an existing one must be replaceable or written through.
WriteResult CheckOutputFile(const std::string& path, Owner owner = Owner::KeepOld);

}  // namespace tkx::platform
