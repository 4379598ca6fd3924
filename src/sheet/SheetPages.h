// Producing the pages of the configuration sheet: blocks placed one below the other, a new page
// started when a block does not fit into the height that remains. Sizes in screen pixels.
#pragma once

#include <string>
#include <vector>

#include "config/Command.h"
#include "sheet/FormPrint.h"

namespace tkx::exporting {

// The paper in screen pixels, with the same margin on every side.
struct PageSize {
    int width = 0;
    int height = 0;
    int margin = 0;
    bool operator==(const PageSize&) const = default;
};

// Paper and margin in millimetres at `dotsPerInch` (A4 with 5 mm at 96: 794 x 1123, margin 19).
PageSize PageInPixels(double widthMm, double heightMm, double marginMm, double dotsPerInch);

struct Placement {
    const Block* block = nullptr;
    int x = 0;  // from the paper's left edge; negative when the block is wider than the paper
    int y = 0;  // from the paper's top edge
};

using SheetPage = std::vector<Placement>;

// Places the header block, then the body block: each centred on the full paper width, at the
// current height, on a new page when it does not fit into the height that remains.
std::vector<SheetPage> PlaceBlocks(const FormPrint& sheet, PageSize page);

// The two passes: each starts from an empty document, fills the cells and places the blocks; the
// first counts the pages, the second keeps them. The pages point into `sheet`.
std::vector<SheetPage> ProducePages(FormPrint& sheet, const config::T_GK_OKM_Command& record,
                                    const std::string& printDate, PageSize page);

}  // namespace tkx::exporting
