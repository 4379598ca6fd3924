// tkx40cfg: the desktop configurator.
#include <QApplication>
#include <ostream>

#include "app/StandardStream.h"
#include "app/StartArguments.h"
#include "export/Commands.h"
#include "platform/Console.h"
#include "platform/GraphicalDisplay.h"
#include "platform/ProgramFolder.h"
#include "toolkit/AppIcon.h"
#include "toolkit/FocusHighlight.h"
#include "toolkit/PathText.h"
#include "toolkit/ShownMark.h"
#include "toolkit/Translation.h"
#include "ui/MainWindow.h"

int main(int argc, char** argv) {
    // The arguments are read first: --help and --version need no display. They come in UTF-8 on
    // every system (on Windows, from the wide command line).
    const std::vector<std::string> given = tkx::platform::StartCommandLine(argc, argv);
    const tkx::app::StartArguments start = tkx::app::ParseStartArguments(given);
    if (start.action != tkx::app::StartAction::OpenWindow) {
        tkx::platform::ReachStartingConsole();
        tkx::app::StandardBuffer outBuffer(1), errBuffer(2);
        std::ostream out(&outBuffer), err(&errBuffer);
        return tkx::app::AnswerWithoutWindow(start, out, err);
    }
    // Without a display the toolkit would abort with a terse message; say what is missing and
    // what to do instead.
    if (!tkx::platform::GraphicalDisplayAvailable()) {
        tkx::app::StandardBuffer errBuffer(2);
        std::ostream err(&errBuffer);
        tkx::app::PrintNoDisplay(tkx::app::RunsFromBuildFolder(tkx::platform::ProgramFolder()),
                                 err);
        err.flush();
        return 2;
    }
    // The toolkit is given the program's name only: its own options (-style, -platform, ...)
    // would take file names that start with "-" after "--"; the environment sets what they set.
    static int toolkitArgc = 1;
    QApplication app(toolkitArgc, argv);
    // Desktops match the window with its desktop entry by this name (the Wayland app id).
    QGuiApplication::setDesktopFileName(QStringLiteral(TKX40_APP_ID));
    tkx::toolkit::InstallFocusHighlight(app);
    tkx::toolkit::InstallQtTranslation(app);
    tkx::toolkit::InstallApplicationIcon();
    QStringList arguments;
    for (const std::string& file : start.files) arguments << tkx::toolkit::PathText(file);
    tkx::ui::MainWindow window(arguments);
    tkx::exporting::AttachCommands(window);
    window.show();
    tkx::toolkit::QuitOnceShownIfAsked(window);
    return QApplication::exec();
}
