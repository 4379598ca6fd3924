// The sheet through the program's print-out, under an application object of its own that needs
// no display: tkx40ctl shows no window, so it paints offscreen unless told otherwise.
#include <QApplication>
#include <QPrinter>
#include <cstdio>
#include <memory>

#include "cli/Messages.h"
#include "cli/SheetOutput.h"
#include "export/Printing.h"
#include "toolkit/Offscreen.h"
#include "toolkit/Translation.h"

namespace tkx::cli {
namespace {

std::string Lines(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c != '\r') out += c;
    }
    return out;
}

// tkx40ctl's messages are its own: Qt's notes about the environment stay off stderr.
void QuietQt(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::fprintf(stderr, "tkx40ctl: %s\n", qPrintable(message));
    }
}

// The application object the printing layer needs, for the time of one command.
std::unique_ptr<QApplication> MakeApplication() {
    if (QCoreApplication::instance() != nullptr) return nullptr;
    qInstallMessageHandler(QuietQt);
    // No window is shown: the sheet is drawn offscreen, with the fonts the system shows.
    toolkit::UseOffscreenPlatform();
    static int argc = 1;
    static char name[] = "tkx40ctl";
    static char* argv[] = {name, nullptr};
    auto app = std::make_unique<QApplication>(argc, argv);
    toolkit::UseRussianFormats();
    return app;
}

}  // namespace

SheetOutcome PrintSheetOnDefaultPrinter(const config::T_GK_OKM_Command& record) {
    const auto app = MakeApplication();
    exporting::SheetJob job(record);
    QPrinter printer(QPrinter::HighResolution);
    exporting::SetUpPrinter(printer);
    if (const auto problem = exporting::PrintOnDefaultPrinter(printer, job)) {
        return {false, Lines(problem->error) + "\n" + Lines(problem->recommendation), {}};
    }
    return {true, {}, {}};
}

SheetOutcome SheetAsPdf(const config::T_GK_OKM_Command& record) {
    const auto app = MakeApplication();
    const auto pdf = exporting::SheetPdf(record);
    if (!pdf) return {false, cli::Tr("the PDF document could not be made"), {}};
    return {true, {}, pdf->toStdString()};
}

}  // namespace tkx::cli
