// Pictures of the print-out for review: the sheet's first page at screen resolution, the preview
// window and the error window of a print without a printer, written as PNG files into a folder.
#pragma once

#include <QString>

namespace tkx::ui {
class MainWindow;
}

namespace tkx::exporting {

// Writes sheet.png, preview.png and error-no-printer.png for the main window's record; false when a
// file failed.
bool RenderSheet(ui::MainWindow& window, const QString& folder);

}  // namespace tkx::exporting
