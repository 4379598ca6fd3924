/*
 * Attaches the device-write, print and settings handlers to the main window, and runs the settings
 * dialog, writing the settings to the store only after a save.
 */
#include "export/Commands.h"

#include "export/SettingsDialog.h"
#include "platform/ProgramSettingsStore.h"

namespace tkx::exporting {

using Command = ui::MainWindow::AttachedCommand;

void AttachCommands(ui::MainWindow& window, DiskSource disks, PrintFunction print) {
    // The handlers keep a reference to the window, so the window must outlive them.
    window.Attach(Command::ToDevice, [&window, disks = std::move(disks)] {
        WriteToDeviceWithWindows(window, window.Record(), disks);
    });
    window.Attach(Command::Print,
                  [&window, print] { print(&window, window.Record(), window.Settings().preview); });
    window.Attach(Command::Settings, [&window] { SettingsCommand(window); });
}

void SettingsCommand(ui::MainWindow& window) {
    // When the dialog returns false, nothing is written to the store.
    if (!RunSettingsDialog(&window, window.Settings())) return;
    platform::StoreProgramSettings(window.Settings());
}

}  // namespace tkx::exporting
