/*
 * Puts the configuration sheet out on a paged device: the default printer, the preview window or a
 * PDF in memory. A SheetJob holds the built sheet, the record and a date taken once when the job
 * is made. Each Paint turns the device's paper into a page size in screen pixels, produces the
 * pages for that size and paints them. The printer used for printing and preview gets the sheet's
 * A4 layout from SetUpPrinter. PrintOnDefaultPrinter then points it at the system's default
 * printer while keeping that layout.
 */
#include "export/Printing.h"

#include <QBuffer>
#include <QDate>
#include <QGuiApplication>
#include <QLocale>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>

#include "export/PreviewWindow.h"
#include "export/SheetPainter.h"
#include "ui/MessageWindows.h"

namespace tkx::exporting {
namespace {

constexpr double kMarginMm = 5;
constexpr double kDefaultDotsPerInch = 96;

// The sheet is laid out in screen pixels. With no primary screen, or a reported density of 0 or
// less, 96 dots per inch is taken.
double ScreenDotsPerInch() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr && screen->logicalDotsPerInchY() > 0 ? screen->logicalDotsPerInchY()
                                                                  : kDefaultDotsPerInch;
}

}  // namespace

PrintProblem PrinterFailed(const QString& name) {
    return {"Лист конфигурации не напечатан:\r\nпринтер \"" + name.toStdString() +
                "\" не принял задание.",
            "Проверьте, что принтер включён и доступен,\r\nзатем повторите печать."};
}

PrintProblem NoDefaultPrinter() {
    return {"Лист конфигурации не напечатан:\r\nв системе нет принтера по умолчанию.",
            "Установите принтер и сделайте его\r\nпринтером по умолчанию в системе,\r\n"
            "затем повторите печать."};
}

// The date is taken once here, so every page produced for this job carries the same date, in the
// preview and on paper alike.
SheetJob::SheetJob(const config::T_GK_OKM_Command& record)
    : sheet_(BuildFormPrint()), record_(record), printDate_(PrintDate()) {}

std::vector<SheetPage> SheetJob::Pages(PageSize page) {
    return ProducePages(sheet_, record_, printDate_, page);
}

bool SheetJob::Paint(QPagedPaintDevice& device) {
    const PageSize page = PageInScreenPixels(device.pageLayout());
    return PaintPages(device, Pages(page), page);
}

QPageLayout SheetPageLayout() {
    QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                       QPageLayout::Millimeter);
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

void SetUpPrinter(QPrinter& printer) {
    printer.setDocName(QString::fromUtf8(kDocumentName));
    printer.setPageLayout(SheetPageLayout());
    printer.setFullPage(true);
}

// The paper is measured in millimetres as the full sheet, margins included. Only the top margin is
// passed on, as the one margin for the page.
PageSize PageInScreenPixels(const QPageLayout& layout) {
    const QRectF paper = layout.fullRect(QPageLayout::Millimeter);
    const double margin = layout.margins(QPageLayout::Millimeter).top();
    return PageInPixels(paper.width(), paper.height(), margin, ScreenDotsPerInch());
}

std::string PrintDate() {
    return QLocale().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
}

std::optional<PrintProblem> PrintOnDefaultPrinter(QPrinter& printer, SheetJob& job) {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // A null printer info, or a printer with no name, counts as no default printer; nothing is
    // painted then.
    if (info.isNull() || info.printerName().isEmpty()) return NoDefaultPrinter();
    // Choosing the printer may reset the paper; the sheet keeps the one it was set up with.
    const QPageLayout layout = printer.pageLayout();
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(info.printerName());
    printer.setPageLayout(layout);
    printer.setFullPage(true);
    // Three things give the same problem naming the printer: an invalid printer, a failed paint,
    // or a printer left in the error state after painting.
    if (!printer.isValid() || !job.Paint(printer) || printer.printerState() == QPrinter::Error) {
        return PrinterFailed(info.printerName());
    }
    return std::nullopt;
}

std::optional<QByteArray> SheetPdf(const config::T_GK_OKM_Command& record) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The PDF is written into memory. The writer lives in its own block, so it is destroyed before
    // the bytes are returned.
    if (!buffer.open(QIODevice::WriteOnly)) return std::nullopt;
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(QString::fromUtf8(kDocumentName));
        writer.setCreator(QStringLiteral("tkx40ctl"));
        writer.setPageLayout(SheetPageLayout());
        SheetJob job(record);
        // A failed paint gives no bytes at all rather than a partial document.
        if (!job.Paint(writer)) return std::nullopt;
    }
    return bytes;
}

void PrintCommand(QWidget* owner, const config::T_GK_OKM_Command& record, bool preview) {
    SheetJob job(record);
    // One high-resolution printer with the sheet's layout serves both outputs: the preview window
    // paints on it and prints through it.
    QPrinter printer(QPrinter::HighResolution);
    SetUpPrinter(printer);
    if (preview) {
        PreviewWindow window(owner, printer, job);
        window.exec();
        return;
    }
    if (const auto problem = PrintOnDefaultPrinter(printer, job)) {
        ui::ShowErrorWindow(owner, problem->error, problem->recommendation, true);
    }
}

}  // namespace tkx::exporting
