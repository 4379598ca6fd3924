// The settings and print commands as the main window runs them.
#include "export/Commands.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <memory>

#include "platform/ProgramSettingsStore.h"
#include "platform/RegistryFile.h"
#ifdef _WIN32
#include "platform/windows/RegistryKey.h"
#endif
#include "support/Fixtures.h"
#include "support/ModalAnswers.h"
#include "support/PrintModule.h"

namespace tkx::exporting {
namespace {

using test::ModalAnswers;

// Builds the main window from the given command-line arguments, wires its commands to the
// machine's disks and the test print module, and shows it; the returned pointer owns the window,
// so a window made inside a block is destroyed when that block ends.
std::unique_ptr<ui::MainWindow> StartedWindow(const QStringList& arguments = {}) {
    auto window = std::make_unique<ui::MainWindow>(arguments);
    AttachCommands(*window, MachineDisks(), test::PrintModule());
    window->show();
    return window;
}

// Looks the main window's push button up by object name and clicks it; a modal dialog it opens is
// answered by whatever ModalAnswers is alive at that moment.
void Click(ui::MainWindow& window, const char* button) {
    window.findChild<QPushButton*>(QString::fromLatin1(button))->click();
}

// The settings as the system keeps them: the settings file on Linux, the registry key on Windows
// (the tests' main gives both a place of the tests' own).
TEST(Commands, SettingsSavedSurviveARestartAndCancelledOnesDoNot) {
#ifdef _WIN32
    ::RegDeleteTreeW(HKEY_CURRENT_USER, platform::windows::kSettingsSubKey);
#else
    const std::string file = platform::SettingsFilePath();
    std::filesystem::remove(file);
#endif
    {
        auto window = StartedWindow();
        // The answers must exist before the click, because the settings dialog runs modally inside
        // Click; this one picks ordinary mode, types the prefix "Obj" and saves.
        ModalAnswers answers({[](QDialog& d) {
            d.findChild<QRadioButton*>("ordinaryModeRadio")->click();
            d.findChild<QLineEdit*>("prefixEdit")->setText("Obj");
            ModalAnswers::Press("saveButton")(d);
        }});
        Click(*window, "settingsButton");
        EXPECT_EQ(window->Settings().prefix, "Obj");
    }
    {
        // A fresh window reads its settings from the system store again, so "Obj" and the ordinary
        // mode can only come from the save done by the first window.
        auto window = StartedWindow();
        EXPECT_EQ(window->Settings().prefix, "Obj");
        EXPECT_FALSE(window->Settings().listMode);
        // Types another prefix and then refuses, so neither the window nor the store may take
        // "Other".
        ModalAnswers answers({[](QDialog& d) {
            d.findChild<QLineEdit*>("prefixEdit")->setText("Other");
            ModalAnswers::Press("refuseButton")(d);
        }});
        Click(*window, "settingsButton");
        EXPECT_EQ(window->Settings().prefix, "Obj");
    }
#ifdef _WIN32
    // Both windows are gone by now, so the store is read directly to prove the refused change
    // never reached it.
    EXPECT_EQ(platform::LoadProgramSettings().prefix, "Obj");
    ::RegDeleteTreeW(HKEY_CURRENT_USER, platform::windows::kSettingsSubKey);
#else
    EXPECT_EQ(platform::LoadSettingsFile(file, "/").prefix, "Obj");
    std::filesystem::remove(file);
#endif
}

TEST(Commands, PrintShowsThePreviewWhenTheSettingsAskForIt) {
    auto window = StartedWindow({QString::fromUtf8(TKX40_FIXTURES "/sample.ini")});
    // Preview is switched on in the window's own settings, so the print button opens the preview;
    // the one modal seen is that preview, closed, and its only text is the page label.
    window->Settings().preview = true;
    ModalAnswers answers({ModalAnswers::Close()});
    Click(*window, "printButton");
    ASSERT_EQ(answers.seen().size(), 1u);
    EXPECT_EQ(answers.seen()[0].texts, std::vector<std::string>{"Page 1 from 1 "});
}

}  // namespace
}  // namespace tkx::exporting
