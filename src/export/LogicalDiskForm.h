// The device disk window: a list of the removable disks present when it is shown, "Выбрать" and
// "Отказаться". Created for one use by the write-to-device command.
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "platform/RemovableDisks.h"

class QListWidget;
class QPushButton;

namespace tkx::exporting {

// Where the window takes its disks from; the machine's removable disks unless a test says else.
using DiskSource = std::function<std::vector<platform::RemovableDisk>()>;
DiskSource MachineDisks();

// Result of the window when a disk is chosen; cancelling gives 0.
inline constexpr int kDiskChosen = 1;

class LogicalDisk_Form : public QDialog {
public:
    explicit LogicalDisk_Form(QWidget* owner, DiskSource disks = MachineDisks());

    // The root folder of the current entry; empty when the list has none.
    std::string ChosenRoot() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Fill();

    DiskSource source_;
    std::vector<platform::RemovableDisk> disks_;
    QListWidget* list_;
    QPushButton* choose_;
    QPushButton* refuse_;
};

}  // namespace tkx::exporting
