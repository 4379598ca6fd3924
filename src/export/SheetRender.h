// Pictures of the print-out for review: the sheet's first page at screen resolution and the
// preview window, written as PNG files into a folder.
#pragma once

#include <QString>

namespace tkx::ui {
class MainWindow;
}

namespace tkx::exporting {

// Writes sheet.png and preview.png for the main window's record; false when a file failed.
bool RenderSheet(ui::MainWindow& window, const QString& folder);

}  // namespace tkx::exporting
