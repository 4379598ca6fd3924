// The main window's open-file and save-file dialogs. Each lives from its first use as long as the
// window and keeps its folder between uses; in list mode the first use starts in the save folder.
#pragma once

#include <QFileDialog>
#include <QList>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>
#include <vector>

#include "platform/RemovableDisks.h"

namespace tkx::ui {

// The places of the dialogs' side bar: the computer, the home folder, the save folder and every
// removable disk (the disks the device window offers), each once.
QList<QUrl> SidebarPlaces(const QString& saveFolder,
                          const std::vector<platform::RemovableDisk>& disks);

class ConfigurationFileDialog {
public:
    enum class Kind { Open, Save };
    ConfigurationFileDialog(QWidget* owner, Kind kind) : owner_(owner), kind_(kind) {}

    // The initial folder, given only while the dialog has none of its own yet.
    void OfferInitialFolder(const QString& folder);
    // The side bar for this use: the save folder and the disks present now.
    void OfferPlaces(const QString& saveFolder);
    // Runs the dialog with `proposedName` in its name field (saving); the chosen file's full path,
    // nothing when cancelled or no name was given.
    std::optional<QString> Choose(const QString& proposedName = {});

    // The dialog, made on first use.
    QFileDialog& dialog();

private:
    QWidget* owner_;
    Kind kind_;
    std::unique_ptr<QFileDialog> dialog_;
    bool hasInitialFolder_ = false;
};

}  // namespace tkx::ui
