// tkx40cfg: the desktop configurator.
#include <QApplication>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <ostream>

#include "app/StartArguments.h"
#include "app/StdioStream.h"
#include "export/Commands.h"
#include "toolkit/AppIcon.h"
#include "toolkit/FocusHighlight.h"
#include "toolkit/ShownMark.h"
#include "toolkit/Translation.h"
#include "ui/MainWindow.h"

namespace {

bool HasVar(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Without a display the toolkit would abort with a terse message; say what to do instead.
bool DisplayAvailable() {
    return HasVar("QT_QPA_PLATFORM") || HasVar("DISPLAY") || HasVar("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char** argv) {
    // The arguments are read first: --help and --version need no display.
    const tkx::app::StartArguments start = tkx::app::ParseStartArguments({argv + 1, argv + argc});
    if (start.action != tkx::app::StartAction::OpenWindow) {
        tkx::app::StdioBuffer outBuffer(stdout), errBuffer(stderr);
        std::ostream out(&outBuffer), err(&errBuffer);
        return tkx::app::AnswerWithoutWindow(start, out, err);
    }
    if (!DisplayAvailable()) {
        std::fputs(
            "tkx40cfg: no graphical display found (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
            "Start it from a desktop session, or on a machine without one run it under a\n"
            "virtual display (Debian package xvfb): xvfb-run -a ./run\n"
            "For scripts, the command-line companion tkx40ctl needs no display.\n",
            stderr);
        return 2;
    }
    // The toolkit is given the program's name only: its own options (-style, -platform, ...)
    // would take file names that start with "-" after "--"; the environment sets what they set.
    static int toolkitArgc = 1;
    QApplication app(toolkitArgc, argv);
    tkx::toolkit::InstallFocusHighlight(app);
    tkx::toolkit::InstallQtTranslation(app);
    tkx::toolkit::InstallApplicationIcon();
    QStringList arguments;
    for (const std::string& file : start.files) arguments << QFile::decodeName(file.c_str());
    tkx::ui::MainWindow window(arguments);
    tkx::exporting::AttachCommands(window);
    window.show();
    tkx::toolkit::QuitOnceShownIfAsked(window);
    return QApplication::exec();
}
