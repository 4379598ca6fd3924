// Putting the configuration sheet out: on the system's default printer (no printer dialog), as a
// PDF file, or in the preview window; and the print command of the main window.
#pragma once

#include <QByteArray>
#include <optional>
#include <string>

#include "config/Command.h"
#include "sheet/FormPrint.h"
#include "sheet/SheetPages.h"

class QPageLayout;
class QPagedPaintDevice;
class QPrinter;
class QString;
class QWidget;

namespace tkx::exporting {

// What went wrong, as the error window shows it (UTF-8, CR LF between lines).
struct PrintProblem {
    std::string error;
    std::string recommendation;
};

// There is no default printer to print on.
PrintProblem NoDefaultPrinter();
// The printer of this name did not take the job.
PrintProblem PrinterFailed(const QString& name);

// One sheet for one command: built with its fixed texts, filled from the record whenever pages
// are produced for a device.
class SheetJob {
public:
    explicit SheetJob(const config::T_GK_OKM_Command& record);

    // Produces the pages for the device's paper and paints them. False when the device fails.
    bool Paint(QPagedPaintDevice& device);
    // The pages for a paper, without painting.
    std::vector<SheetPage> Pages(PageSize page);

private:
    FormPrint sheet_;
    const config::T_GK_OKM_Command& record_;
    std::string printDate_;
};

// The sheet's paper: A4 portrait, 5 mm margins, the layout drawn on the whole paper.
QPageLayout SheetPageLayout();
// A printer prepared for the sheet: the paper above, the document name as the job's name.
void SetUpPrinter(QPrinter& printer);
// The paper of a layout in screen pixels.
PageSize PageInScreenPixels(const QPageLayout& layout);
// Today in the short date format of the program's locale (Russian: 13.12.2026).
std::string PrintDate();

// All pages on the default printer, keeping the printer's paper. Nothing when printed.
std::optional<PrintProblem> PrintOnDefaultPrinter(QPrinter& printer, SheetJob& job);
// The whole sheet as a PDF document.
std::optional<QByteArray> SheetPdf(const config::T_GK_OKM_Command& record);

// The print command after the configuration has been taken from the window and validated: the
// preview window, or all pages on the default printer at once; a failure shows the error window
// over `owner` and the program goes on.
void PrintCommand(QWidget* owner, const config::T_GK_OKM_Command& record, bool preview);

}  // namespace tkx::exporting
