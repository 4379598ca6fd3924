// The file list view of the main window: the configuration files of the save folder with their
// device identifiers, sortable by any column. The first identifiers are read when the list is
// built, the rest two at a time on the identifier timer, into the list's own record.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "edit/ConfigurationList.h"
#include "platform/ConfigurationFolder.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tkx::ui {

struct FileListControls {
    QTreeWidget* list;
    QLabel* counter;
    QPushButton* cancel;
    QPushButton* openFile;
    QPushButton* chooseManually;
    QTimer* timer;
};

class FileListView : public QObject {
public:
    struct Hooks {
        // Shows the parameter view (true) or hides it (false).
        std::function<void(bool)> showParameterView;
        // Opens the entry's file (full path); false keeps the list as it is.
        std::function<bool(const edit::ListEntry&, const std::string&)> open;
        // Runs the open-file dialog after the list was left.
        std::function<void()> chooseManually;
    };

    FileListView(FileListControls controls, Hooks hooks);

    // Lists the folder's files and shows the list in place of the parameter view.
    void Enter(const std::string& folder);
    void Leave();

    const std::vector<edit::ListEntry>& Entries() const { return entries_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Fill();
    void ShowIdentifiers(std::size_t from, std::size_t to);
    void OnCurrentChanged(QTreeWidgetItem* current);
    void OnTimer();
    void OnHeaderClicked(int column);
    void OpenSelected();
    void SetCounterColour(const QColor& colour);

    FileListControls controls_;
    Hooks hooks_;
    std::string folder_;
    std::vector<edit::ListEntry> entries_;
    edit::SortState sort_;         // kept for the whole run, also when the list is built anew
    std::size_t firstUnread_ = 0;  // every entry above it has its identifier read
    platform::ScratchReader scratch_;
};

}  // namespace tkx::ui
