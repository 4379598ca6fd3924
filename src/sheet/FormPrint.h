// The configuration sheet as data: two blocks of text cells at fixed pixel positions, the header
// block and the body block with its four groups. Building it gives the fixed texts; the value
// cells stay empty until the fill pass (SheetFill.h) sets them. No painting here.
#pragma once

#include <string>
#include <vector>

namespace tkx::exporting {

enum class CellStyle { Regular, Bold, Underlined };
enum class Background { White, Grey };  // grey: the system's button-shadow colour

// Sides that carry a frame line.
enum Frame : unsigned {
    NoFrame = 0,
    FrameLeft = 1u << 0,
    FrameTop = 1u << 1,
    FrameRight = 1u << 2,
    FrameBottom = 1u << 3,
    FrameAll = FrameLeft | FrameTop | FrameRight | FrameBottom,
};

// What the fill pass puts into a value cell.
enum class SheetValue {
    None,  // a fixed text
    IdentifierInBrackets,
    Identifier,
    FileKey,
    SmsPassword,
    Phone1,
    Phone2,
    Balance1,
    Balance2,
    ChannelKey1,
    ChannelKey2,
    ChannelKey3,
    ChannelKey4,
    DutyPeriod1,
    DutyPeriod2,
    AnswerWait,
    NoAnswerCount,
    Apn1,
    Apn2,
    Login1,
    Login2,
    Password1,
    Password2,
    Address1,
    Address2,
    Address3,
    Port1,
    Port2,
    Port3,
    PrintDate,
};

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
};

// One line of "Courier New" text of height 20, drawn 4 pixels in from the left and right edges
// and clipped to the cell. Text in UTF-8.
struct Cell {
    Rect place;  // relative to the group
    std::string text;
    CellStyle style = CellStyle::Regular;
    Background background = Background::White;
    unsigned frames = NoFrame;
    SheetValue value = SheetValue::None;
};

// A white area of a block holding cells.
struct Group {
    Rect place;  // relative to the block
    std::vector<Cell> cells;
};

// Blocks are placed on the page one below the other; the header block's cells stand in one group
// that covers the whole block.
struct Block {
    int width = 0;
    int height = 0;
    std::vector<Group> groups;
};

struct FormPrint {
    Block header;
    Block body;
};

inline constexpr int kCellTextInset = 4;
inline constexpr int kFontHeight = 20;

// The print job's name and the preview window's title.
inline constexpr const char* kDocumentName = "Конфигурация Конвертора TKX40-GPRS";

// The sheet with its fixed texts and empty value cells.
FormPrint BuildFormPrint();

}  // namespace tkx::exporting
