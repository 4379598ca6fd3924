#include "export/SheetPainter.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPalette>
#include <algorithm>

#include "toolkit/Fonts.h"

namespace tkx::exporting {
namespace {

constexpr double kCharacterWidth = (41 - 2 * kCellTextInset) / 4.0;

unsigned FontStyle(CellStyle style) {
    switch (style) {
        case CellStyle::Bold:
            return toolkit::Bold;
        case CellStyle::Underlined:
            return toolkit::Underline;
        case CellStyle::Regular:
            break;
    }
    return toolkit::Regular;
}

// Courier New of height 20 runs about 10.5 pixels a character, more than the cells hold once the
// text stands 4 pixels in from both edges ("Ключ шифрации :" would lose its colon, a channel key
// its last digit). The face is made smaller until its characters are no wider than the tightest
// fixed text allows, "сек." in 41 pixels, so that every text that belongs in a cell is seen whole.
QFont SheetFont(CellStyle style) {
    QFont font = toolkit::FontByHeight(toolkit::kCourierNew, kFontHeight, FontStyle(style));
    const double advance = QFontMetricsF(font).horizontalAdvance(QLatin1Char('0'));
    if (advance > kCharacterWidth) {
        font.setPixelSize(
            std::max(1, static_cast<int>(font.pixelSize() * kCharacterWidth / advance)));
    }
    return font;
}

// Frame lines run along the cell's outline, so that neighbouring cells share one line.
void PaintFrames(QPainter& painter, const QRect& r, unsigned frames) {
    const int left = r.x();
    const int top = r.y();
    const int right = r.x() + r.width();
    const int bottom = r.y() + r.height();
    if (frames & FrameLeft) painter.drawLine(left, top, left, bottom);
    if (frames & FrameTop) painter.drawLine(left, top, right, top);
    if (frames & FrameRight) painter.drawLine(right, top, right, bottom);
    if (frames & FrameBottom) painter.drawLine(left, bottom, right, bottom);
}

void PaintCell(QPainter& painter, const Cell& cell, QPoint origin) {
    const QRect r(origin.x() + cell.place.x, origin.y() + cell.place.y, cell.place.width,
                  cell.place.height);
    painter.fillRect(r, cell.background == Background::Grey ? ShadowColour() : QColor(Qt::white));
    painter.setPen(QPen(Qt::black, 1));
    PaintFrames(painter, r, cell.frames);
    if (cell.text.empty()) return;
    const QRect inner = r.adjusted(kCellTextInset, 0, -kCellTextInset, 0);
    painter.save();
    painter.setClipRect(inner);
    painter.setFont(SheetFont(cell.style));
    painter.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QString::fromStdString(cell.text));
    painter.restore();
}

void PaintBlock(QPainter& painter, const Block& block, QPoint at) {
    painter.fillRect(QRect(at, QSize(block.width, block.height)), Qt::white);
    for (const Group& group : block.groups) {
        const QPoint origin = at + QPoint(group.place.x, group.place.y);
        painter.fillRect(QRect(origin, QSize(group.place.width, group.place.height)), Qt::white);
        for (const Cell& cell : group.cells) PaintCell(painter, cell, origin);
    }
}

}  // namespace

QColor ShadowColour() { return QGuiApplication::palette().color(QPalette::Dark); }

void PaintSheetPage(QPainter& painter, const SheetPage& sheetPage, PageSize page) {
    const QRect paper(0, 0, page.width, page.height);
    painter.save();
    // A block wider than the paper is cut at the paper's edges.
    painter.setClipRect(paper);
    painter.fillRect(paper, Qt::white);
    for (const Placement& placement : sheetPage) {
        PaintBlock(painter, *placement.block, QPoint(placement.x, placement.y));
    }
    painter.restore();
}

bool PaintPages(QPagedPaintDevice& device, const std::vector<SheetPage>& pages, PageSize page) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double scaleX = static_cast<double>(device.width()) / page.width;
    const double scaleY = static_cast<double>(device.height()) / page.height;
    bool ok = true;
    for (std::size_t i = 0; i < pages.size() && ok; ++i) {
        if (i > 0) ok = device.newPage();
        painter.save();
        painter.scale(scaleX, scaleY);
        PaintSheetPage(painter, pages[i], page);
        painter.restore();
    }
    return painter.end() && ok;
}

}  // namespace tkx::exporting
