// The write-to-device command after the configuration has been taken from the window and
// validated: the device disk window, the write, and the confirmation or error window.
#pragma once

#include <QWidget>

#include "config/Command.h"
#include "export/LogicalDiskForm.h"

namespace tkx::exporting {

void WriteToDeviceWithWindows(QWidget& owner, const config::T_GK_OKM_Command& record,
                              const DiskSource& disks = MachineDisks());

}  // namespace tkx::exporting
