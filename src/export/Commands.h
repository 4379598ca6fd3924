// The main window's commands whose windows live here: writing to the device, printing and the
// program settings.
#pragma once

#include "export/PrintModule.h"
#include "export/ToDevice.h"
#include "ui/MainWindow.h"

namespace tkx::exporting {

// Attaches the three commands to the window; `disks` lists the disks the device window offers,
// `print` prints (the print module's command, loaded at the first print).
void AttachCommands(ui::MainWindow& window, DiskSource disks = MachineDisks(),
                    PrintFunction print = PrintThroughModule);

// The settings command: the dialog, and on "Сохранить" the settings written to the settings file
// (a file that cannot be written is skipped without a message; the new values hold for this run).
void SettingsCommand(ui::MainWindow& window);

}  // namespace tkx::exporting
