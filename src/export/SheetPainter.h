// Painting the configuration sheet: cells with their backgrounds, frame lines and clipped text.
#pragma once

#include <QColor>
#include <vector>

#include "sheet/SheetPages.h"

class QPagedPaintDevice;
class QPainter;

namespace tkx::exporting {

// One page in sheet pixels, on a white paper of `page` size.
void PaintSheetPage(QPainter& painter, const SheetPage& sheetPage, PageSize page);

// Every page on its own page of the device, each page image scaled to the device's full page.
// False when the device cannot be painted on or refuses a page.
bool PaintPages(QPagedPaintDevice& device, const std::vector<SheetPage>& pages, PageSize page);

// The grey of the shaded rows: the system's button-shadow colour.
QColor ShadowColour();

}  // namespace tkx::exporting
