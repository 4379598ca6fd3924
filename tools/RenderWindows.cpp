// Renders the program's windows to PNG files for review: the main window's three pages, the
// error window with and without its default button, the reset question, the save notice with an
// ordinary and a long path, the file list view, the key dialog, the device disk window, the
// settings dialog, the configuration sheet as its page prints, and the print preview. Usage:
// tkx40render OUTPUT_FOLDER [CONFIGURATION_FILE]
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

#include "device/DeviceWrite.h"
#include "edit/SaveMessages.h"
#include "export/LogicalDiskForm.h"
#include "export/SettingsDialog.h"
#include "export/SheetRender.h"
#include "toolkit/AppIcon.h"
#include "toolkit/FocusHighlight.h"
#include "toolkit/Offscreen.h"
#include "toolkit/Translation.h"
#include "ui/KeyDialog.h"
#include "ui/MainWindow.h"
#include "ui/MessageWindows.h"

namespace {

// Grabs the widget's current pixmap and writes it as NAME.png in the folder. On success it prints
// the written path to stdout. On failure it prints an error to stderr and returns false, so the
// caller can record the failure and keep going.
bool Save(QWidget& widget, const QDir& folder, const QString& name) {
    const QString path = folder.filePath(name + ".png");
    if (!widget.grab().save(path)) {
        std::fprintf(stderr, "tkx40render: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Runs before the QApplication is built, so the platform choice is in place when the
    // application object starts.
    tkx::toolkit::UseOffscreenPlatform();
    QApplication app(argc, argv);
    tkx::toolkit::InstallFocusHighlight(app);
    tkx::toolkit::InstallQtTranslation(app);
    tkx::toolkit::InstallApplicationIcon();
    QStringList arguments = QApplication::arguments();
    // Exit codes: 2 for a usage error or a folder that cannot be created, 1 if any image failed, 0
    // when every image was written.
    if (arguments.size() < 2) {
        std::fputs("usage: tkx40render OUTPUT_FOLDER [CONFIGURATION_FILE]\n", stderr);
        return 2;
    }
    const QDir folder(arguments.at(1));
    // mkpath also creates missing parent folders, and it returns true when the folder already
    // exists.
    if (!QDir().mkpath(folder.path())) return 2;

    // mid(2, 1) gives an empty list when no configuration file is given, or a list holding only
    // that one path. Any further arguments are ignored.
    tkx::ui::MainWindow window(arguments.mid(2, 1));
    window.show();
    bool ok = true;
    const char* pages[] = {"main-general", "main-protocol", "main-gprs"};
    // Each index is cast to Page and names its file from pages[index], so the names array must
    // follow the Page values 0, 1 and 2.
    for (int page = 0; page < 3; ++page) {
        window.SelectPage(static_cast<tkx::edit::Page>(page));
        // Lets the page switch lay out and repaint before the grab.
        QApplication::processEvents();
        // Save is evaluated before the && so every image is still attempted after an earlier
        // failure. With ok first, short-circuiting would skip the remaining saves.
        ok = Save(window, folder, QString::fromLatin1(pages[page])) && ok;
    }

    const std::string error =
        "Недопустимая величина периода отправки сообщений\r\nдежурного режима первого типа\r\n"
        "(без подтверждения пульта).";
    const std::string advice =
        "Период отправки сообщений может быть задан\r\nв диапазоне 10..900 секунд\r\n"
        "(значение \"по-умолчанию\" - 30 секунд)";
    for (const bool hideDefault : {false, true}) {
        // Created inside the loop so each pass grabs a fresh window, which is destroyed at the end
        // of the pass.
        tkx::ui::EErrorMessage_Form errorWindow(&window);
        errorWindow.ShowError(error, advice, hideDefault);
        errorWindow.show();
        QApplication::processEvents();
        ok = Save(errorWindow, folder,
                  hideDefault ? QStringLiteral("error-without-default")
                              : QStringLiteral("error-with-default")) &&
             ok;
    }
    // The longest texts that say what the disk holds after a failed device write or save.
    const tkx::exporting::DeviceWriteResult halfWritten = tkx::exporting::HalfWrittenFailure(
        "/media/tech/TKX40/config.ini", tkx::exporting::DeviceFiles::BothNewUnconfirmed);
    const tkx::edit::MessageTexts notDurable = tkx::edit::WriteFailureMessage(
        "/home/tech/configs/TKX40G_0123456789AB.ini", tkx::edit::SaveFailure::NotDurable);
    // Pairs each text pair with its output name. Both images render through the same error window
    // as above.
    for (const auto& [texts, name] :
         {std::pair{std::pair{halfWritten.first, halfWritten.second}, "error-device-half-written"},
          std::pair{std::pair{notDurable.first, notDurable.second}, "error-save-not-durable"}}) {
        tkx::ui::EErrorMessage_Form errorWindow(&window);
        // The true flag matches the second pass of the loop above, so both windows show without
        // the default button.
        errorWindow.ShowError(texts.first, texts.second, true);
        errorWindow.show();
        QApplication::processEvents();
        ok = Save(errorWindow, folder, QString::fromLatin1(name)) && ok;
    }
    tkx::ui::OkMessage_Form question(&window);
    question.ShowQuestion("Вы хотите \"сбросить\" настройки в значение \"по-умолчанию\"?",
                          "(все введённые значения параметров будут потеряны)");
    question.show();
    QApplication::processEvents();
    ok = Save(question, folder, QStringLiteral("question")) && ok;

    // The save notice with an ordinary path, and with a long one that makes the window taller.
    const std::pair<const char*, std::string> saved[] = {
        {"notice-saved", "/home/tech/Конфигурации/Объект 17/TKX40G_0123456789AB_2026.ini"},
        {"notice-saved-long-path",
         "/home/tech/Документы/Конфигурации объектов/Район Северный/Объект 17 (главный корпус)/"
         "Охранная сигнализация/Приборы TKX40-GPRS/Ввод 2026/TKX40G_0123456789AB_2026.ini"}};
    for (const auto& [name, path] : saved) {
        const tkx::edit::MessageTexts notice = tkx::edit::SavedNotice(path);
        tkx::ui::OkMessage_Form noticeWindow(&window);
        noticeWindow.ShowNotice(notice.first, notice.second);
        noticeWindow.show();
        QApplication::processEvents();
        ok = Save(noticeWindow, folder, QString::fromLatin1(name)) && ok;
    }

    // The file list view over the configuration file's folder.
    if (arguments.size() > 2) {
        // Switches the main window's own settings to list mode on the configuration file's folder
        // before opening. absolutePath drops the file name and keeps its directory.
        window.Settings().listMode = true;
        window.Settings().saveFolder = QFileInfo(arguments.at(2)).absolutePath().toStdString();
        // Goes through the button's click, so the file list comes from the same code a user's
        // click runs.
        window.findChild<QPushButton*>(QStringLiteral("openButton"))->click();
        QApplication::processEvents();
        ok = Save(window, folder, QStringLiteral("file-list")) && ok;
        // Leaves list mode so the main window is back in its normal view while it parents the
        // later dialogs.
        window.findChild<QPushButton*>(QStringLiteral("cancelListButton"))->click();
    }

    std::string lastKey = "wrong key";
    tkx::ui::DialogSetKeyConfig keyDialog(&window, lastKey);
    keyDialog.UseOpeningForm();
    keyDialog.show();
    QApplication::processEvents();
    ok = Save(keyDialog, folder, QStringLiteral("key-dialog")) && ok;

    tkx::edit::TParamWork settings;
    settings.saveFolder = "/home/tech/configs/";
    // Built on a local TParamWork rather than the main window's settings, so only saveFolder
    // differs from its defaults.
    tkx::exporting::Config_Form settingsDialog(&window, settings);
    settingsDialog.show();
    QApplication::processEvents();
    ok = Save(settingsDialog, folder, QStringLiteral("settings")) && ok;
    // The callback returns a fixed disk list instead of querying the system. The second entry has
    // a longer label and mount path than the first.
    tkx::exporting::LogicalDisk_Form disks(&window, [] {
        return std::vector<tkx::platform::RemovableDisk>{
            {"Disk /media/tech/TKX40 [сменный диск]", "/media/tech/TKX40", "TKX40", 8'053'063'680},
            {"Disk /media/technician-on-site/TKX40 [сменный диск]",
             "/media/technician-on-site/TKX40", "TKX40", 31'914'983'424}};
    });
    disks.show();
    QApplication::processEvents();
    ok = Save(disks, folder, QStringLiteral("device-disks")) && ok;
    // An empty list renders the dialog's no-disk state.
    tkx::exporting::LogicalDisk_Form noDisks(
        &window, [] { return std::vector<tkx::platform::RemovableDisk>{}; });
    noDisks.show();
    QApplication::processEvents();
    ok = Save(noDisks, folder, QStringLiteral("device-no-disk")) && ok;
    // Renders the configuration sheet and print preview into the same folder, and its result joins
    // the overall status.
    ok = tkx::exporting::RenderSheet(window, folder.path()) && ok;
    return ok ? 0 : 1;
}
