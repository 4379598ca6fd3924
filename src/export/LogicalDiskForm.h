// The device disk window: a list of the removable disks, "Выбрать" and "Отказаться". Created for
// one use by the write-to-device command. The list is filled when the window is shown and again
// whenever a disk is plugged in or taken out while it is open; an empty list says what to do.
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

// Where the window learns that disks came or went: called once with the window, it arranges for
// `changed` to be called on every change for as long as the window lives (whatever it creates for
// that belongs to the window).
using DiskChanges = std::function<void(QObject& window, std::function<void()> changed)>;
// The machine's own notice of disks plugged in and taken out (DiskChangesPosix.cpp,
// DiskChangesWindows.cpp).
DiskChanges MachineDiskChanges();

// The line an empty list shows.
inline constexpr const char* kNoDiskHint =
    "Сменный диск не подключён. Подключите устройство к порту USB: его диск появится здесь сам.";

// Result of the window when a disk is chosen; cancelling gives 0.
inline constexpr int kDiskChosen = 1;

class LogicalDisk_Form : public QDialog {
public:
    explicit LogicalDisk_Form(QWidget* owner, DiskSource disks = MachineDisks(),
                              const DiskChanges& changes = MachineDiskChanges());

    // The root folder of the current entry; empty when the list has none.
    std::string ChosenRoot() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Fill();
    void ShowNoDiskHint();

    DiskSource source_;
    std::vector<platform::RemovableDisk> disks_;
    QListWidget* list_;
    QPushButton* choose_;
    QPushButton* refuse_;
};

}  // namespace tkx::exporting
