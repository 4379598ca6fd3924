// tkx40ctl watch: the writing station of a production line. It waits for the device's disk to be
// plugged in, writes the next configuration of a queue folder onto it as to-device does, moves
// the file into a done folder, journals the write and waits for the disk to go before it writes
// it again.
#pragma once

#include "cli/Commands.h"

namespace tkx::cli {

// The command's entry of the command table.
Command WatchCommand();

}  // namespace tkx::cli
