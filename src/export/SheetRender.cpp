/*
 * Renders three review pictures of the main window's record into a folder: the first sheet page
 * painted straight onto a screen-sized image, then the preview window and the no-printer error
 * window, each grabbed once shown. Every file is tried even after an earlier one fails, and the
 * result is true only when all three were written.
 */
#include "export/SheetRender.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <cstdio>

#include "export/PreviewWindow.h"
#include "export/Printing.h"
#include "export/SheetPainter.h"
#include "ui/MainWindow.h"
#include "ui/MessageWindows.h"

namespace tkx::exporting {
namespace {

// Prints the written path on standard output; a failed save is reported on standard error instead.
bool Write(const QImage& image, const QString& path) {
    if (!image.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

}  // namespace

bool RenderSheet(ui::MainWindow& window, const QString& folder) {
    SheetJob job(window.Record());
    const PageSize page = PageInScreenPixels(SheetPageLayout());
    const std::vector<SheetPage> pages = job.Pages(page);
    QImage image(page.width, page.height, QImage::Format_RGB32);
    {
        // The painter is scoped so that painting ends before the image is saved.
        QPainter painter(&image);
        PaintSheetPage(painter, pages.front(), page);
    }
    bool ok = Write(image, QDir(folder).filePath(QStringLiteral("sheet.png")));

    QPrinter printer(QPrinter::HighResolution);
    SetUpPrinter(printer);
    PreviewWindow preview(&window, printer, job);
    preview.show();
    // One pass of events lets the window lay itself out and paint before it is grabbed.
    QApplication::processEvents();
    ok =
        Write(preview.grab().toImage(), QDir(folder).filePath(QStringLiteral("preview.png"))) && ok;

    const PrintProblem problem = NoDefaultPrinter();
    ui::EErrorMessage_Form error(&window);
    error.ShowError(problem.error, problem.recommendation, true);
    error.show();
    QApplication::processEvents();
    const QString errorPath = QDir(folder).filePath(QStringLiteral("error-no-printer.png"));
    ok = Write(error.grab().toImage(), errorPath) && ok;
    return ok;
}

}  // namespace tkx::exporting
