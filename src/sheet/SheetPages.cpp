/*
 * Converts paper sizes to pixels and lays the sheet's two blocks onto pages, the header before the
 * body.
 */
#include "sheet/SheetPages.h"

#include <cmath>

#include "sheet/SheetFill.h"

namespace tkx::exporting {
namespace {

constexpr double kMmPerInch = 25.4;

int Pixels(double mm, double dotsPerInch) {
    // For example, 210 mm at 96 dpi gives 210 / 25.4 × 96 = 793.7, rounded to 794.
    return static_cast<int>(std::lround(mm / kMmPerInch * dotsPerInch));
}

}  // namespace

PageSize PageInPixels(double widthMm, double heightMm, double marginMm, double dotsPerInch) {
    return PageSize{Pixels(widthMm, dotsPerInch), Pixels(heightMm, dotsPerInch),
                    Pixels(marginMm, dotsPerInch)};
}

std::vector<SheetPage> PlaceBlocks(const FormPrint& sheet, PageSize page) {
    std::vector<SheetPage> pages(1);
    const int top = page.margin;
    const int bottom = page.height - page.margin;
    int current = top;
    for (const Block* block : {&sheet.header, &sheet.body}) {
        // A block taller than a whole page goes on its own page rather than on none.
        if (current + block->height > bottom && !pages.back().empty()) {
            pages.emplace_back();
            current = top;
        }
        // Centring uses integer division, so an 817-pixel block on 794-pixel paper gets x = -23 /
        // 2 = -11.
        pages.back().push_back({block, (page.width - block->width) / 2, current});
        current += block->height;
    }
    return pages;
}

std::vector<SheetPage> ProducePages(FormPrint& sheet, const config::T_GK_OKM_Command& record,
                                    const std::string& printDate, PageSize page) {
    std::vector<SheetPage> pages;
    // Only the second pass's pages are returned; each pass clears and refills, so the first pass
    // leaves the sheet filled exactly as the second will.
    for (int pass = 0; pass < 2; ++pass) {
        pages.clear();
        FillSheet(sheet, record, printDate);
        pages = PlaceBlocks(sheet, page);
    }
    return pages;
}

}  // namespace tkx::exporting
