// The configurator's main window: three pages of fields above seven command buttons (the
// parameter view), and the file list view in the same place. It owns the configuration record
// and the lexer for the whole run of the program.
#pragma once

#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

#include "config/Command.h"
#include "config/Lexer.h"
#include "ui/FieldWidgets.h"
#include "ui/MainWindowLayout.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace tkx::ui {

class MainWindow : public QWidget {
public:
    // `arguments`: the program's arguments without the program name.
    explicit MainWindow(QStringList arguments = {});

    config::T_GK_OKM_Command& Record() { return record_; }
    FieldWidgets& Fields() { return fields_; }

    // The print-out lives in a layer above the windows: it is handed the validated record, the
    // window to own its windows and whether the preview is wanted.
    using PrintHandler =
        std::function<void(QWidget* owner, const config::T_GK_OKM_Command&, bool preview)>;
    void SetPrintHandler(PrintHandler handler) { printHandler_ = std::move(handler); }

    // The pages by their place in the page control, and selecting one (the page hooks run).
    void SelectPage(edit::Page page);
    edit::Page CurrentPage() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildPages();
    void BuildCommandButtons();
    void BuildFileListView();
    QPushButton* AddButton(QWidget* parent, const ButtonPlace& place);
    void SetTabOrder();

    void RunStartup();
    void ReadStartupFile(const QString& name);

    void OnPageChanged(int index);
    void OnGprsClicked(bool checked);
    void ApplyGprsEnabling(bool checked);

    // The first steps of the commands that put the configuration out: the fields into the
    // record, then the interactive validation. False stops the command.
    bool TakeConfigurationFromWindow();
    void SaveCommand();
    void ToDeviceCommand();
    void PrintCommand();
    bool PreviewWanted() const { return false; }
    void ResetCommand();
    void ExitCommand();
    void GenerateChannelKey();

    QStringList arguments_;
    config::TLexPipe lexer_;
    config::T_GK_OKM_Command record_;
    FieldWidgets fields_;

    QTabWidget* pageControl_ = nullptr;
    int shownPage_ = 0;
    QCheckBox* gprsBox_ = nullptr;
    std::vector<QGroupBox*> gprsGroups_;
    std::vector<QWidget*> creationOrder_;  // focusable controls, in the order they were made

    QTreeWidget* fileList_ = nullptr;
    QLabel* positionCounter_ = nullptr;
    std::vector<QPushButton*> fileListButtons_;

    PrintHandler printHandler_;

    QTimer reseedTimer_;
    QTimer identifierTimer_;
    bool started_ = false;
};

}  // namespace tkx::ui
