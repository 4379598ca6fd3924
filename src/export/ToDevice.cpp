/*
 * Runs the write-to-device command: the disk window is shown modally over the owner, and the
 * record is written only when a disk was chosen and its root is not empty. Each attempted write
 * goes into the journal, then a notice or error window shows the result's two texts.
 */
#include "export/ToDevice.h"

#include "device/DeviceWrite.h"
#include "edit/ListIdentifier.h"
#include "platform/WriteJournal.h"
#include "toolkit/Windows.h"
#include "ui/MessageWindows.h"

namespace tkx::exporting {

void WriteToDeviceWithWindows(QWidget& owner, const config::T_GK_OKM_Command& record,
                              const DiskSource& disks) {
    // The disk window lives until the command ends, whatever the outcome.
    LogicalDisk_Form window(&owner, disks);
    toolkit::CentreOver(window, &owner);
    if (toolkit::RunModal(window) != kDiskChosen) return;
    const std::string root = window.ChosenRoot();
    if (root.empty()) return;
    const DeviceWriteResult result = WriteToDevice(record, root);
    // The journal names the chosen root on success, but the result's own path on failure.
    platform::AppendToJournal({platform::JournalTarget::Disk, result.written ? root : result.path,
                               edit::ListIdentifier(record.At(config::Item::Identifier).Text[0]),
                               result.written, result.error});
    if (result.written) {
        ui::ShowNoticeWindow(&owner, result.first, result.second);
    } else {
        ui::ShowErrorWindow(&owner, result.first, result.second, true);
    }
}

}  // namespace tkx::exporting
