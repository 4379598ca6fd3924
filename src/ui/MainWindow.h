// The configurator's main window: three pages of fields above seven command buttons (the
// parameter view), and the file list view in the same place. It owns the configuration record
// and the lexer for the whole run of the program.
#pragma once

#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "config/Command.h"
#include "config/Lexer.h"
#include "edit/ConfigurationList.h"
#include "edit/ProgramSettings.h"
#include "platform/SystemRandom.h"
#include "ui/FieldWidgets.h"
#include "ui/FileDialogs.h"
#include "ui/FileListView.h"
#include "ui/MainWindowLayout.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace tkx::toolkit {
class MaskedEdit;
}

namespace tkx::ui {

class MainWindow : public QWidget {
public:
    // `arguments`: the program's arguments without the program name.
    explicit MainWindow(QStringList arguments = {});

    config::T_GK_OKM_Command& Record() { return record_; }
    FieldWidgets& Fields() { return fields_; }

    // The pages by their place in the page control, and selecting one (the page hooks run).
    void SelectPage(edit::Page page);
    edit::Page CurrentPage() const;

    // The program settings, loaded when the window is first shown.
    edit::TParamWork& Settings() { return settings_; }
    // The key last entered in the key dialog, for the whole run.
    const std::string& LastEnteredKey() const { return lastKey_; }

    // The first steps of the commands that put the configuration out: the fields into the
    // record, then the interactive validation. False stops the command.
    bool TakeConfigurationFromWindow();

    // The commands whose windows live in the layer above (device export, print-out, settings),
    // attached by whoever builds the window with them. "В устройство" and "Печать" run theirs
    // once the configuration has been taken from the window and validated; an unattached command
    // does nothing more.
    enum class AttachedCommand { ToDevice, Print, Settings };
    void Attach(AttachedCommand command, std::function<void()> run);

    // Where "Генерация" takes its random bytes: the system's generator unless a test gives
    // another. Fills the bytes and gives 0, or an errno.
    using RandomSource = std::function<int(std::span<unsigned char>)>;
    void SetRandomSource(RandomSource source);

    // The file list view, made on first use.
    FileListView& FileList();
    ConfigurationFileDialog& OpenDialog() { return openDialog_; }
    ConfigurationFileDialog& SaveDialog() { return saveDialog_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildPages();
    void BuildPage(edit::Page page);
    void BuildCommandButtons();
    void BuildFileListView();
    QPushButton* AddButton(QWidget* parent, const ButtonPlace& place);
    void ConnectFieldHooks(toolkit::MaskedEdit& field, edit::FieldRef ref, edit::Page page);
    void SetTabOrder();

    void RunStartup();
    // Reads a plain or encrypted configuration file into the record (reset first). An encrypted
    // one is opened through the key dialog starting with `key`; false when it was not opened,
    // and the record is then untouched.
    bool ReadConfigurationFile(const std::string& path, bool encrypted, std::string key);
    // After a command opened a file: the title names it, the record is checked silently and
    // shown.
    void ShowOpenedFile(const std::string& path);

    void OnPageChanged(int index);
    void OnGprsClicked(bool checked);
    void ApplyGprsEnabling(bool checked);

    void OpenCommand();
    void OpenByDialog();
    bool OpenListEntry(const edit::ListEntry& entry, const std::string& path);
    void ShowParameterView(bool shown);
    void SaveCommand();
    void RunAttached(AttachedCommand command);
    void ToDeviceCommand();
    void PrintCommand();
    void ResetCommand();
    void ExitCommand();
    void GenerateChannelKey();

    QStringList arguments_;
    config::TLexPipe lexer_;
    config::T_GK_OKM_Command record_;
    FieldWidgets fields_;

    QTabWidget* pageControl_ = nullptr;
    int shownPage_ = 0;
    std::array<QWidget*, 3> pages_{};
    // Each page's focusable controls in Tab order; empty while the page is not made.
    std::array<std::vector<QWidget*>, 3> pageControls_;
    QCheckBox* gprsBox_ = nullptr;
    std::vector<QGroupBox*> gprsGroups_;
    std::vector<QWidget*> commandButtons_;

    QTreeWidget* fileList_ = nullptr;
    QLabel* positionCounter_ = nullptr;
    std::vector<QPushButton*> fileListButtons_;

    QTimer identifierTimer_;
    bool started_ = false;

    edit::TParamWork settings_;
    std::string lastKey_;
    ConfigurationFileDialog openDialog_{this, ConfigurationFileDialog::Kind::Open};
    ConfigurationFileDialog saveDialog_{this, ConfigurationFileDialog::Kind::Save};
    std::unique_ptr<FileListView> fileListView_;
    std::vector<QWidget*> parameterView_;  // the page control and the seven command buttons
    std::function<void()> attached_[3];    // by AttachedCommand
    RandomSource randomSource_ = [](std::span<unsigned char> out) {
        return platform::ReadSystemRandom(out);
    };
};

}  // namespace tkx::ui
