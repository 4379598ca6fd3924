// The configuration sheet without painting: its cells, the fill pass and the page production.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "config/Cp1251.h"
#include "sheet/FormPrint.h"
#include "sheet/SheetFill.h"
#include "sheet/SheetPages.h"
#include "support/Fixtures.h"

namespace tkx::exporting {
namespace {

using config::Item;
using config::T_GK_OKM_Command;

// One case: set writes fields into a fresh record, value picks the cell, and text is what the cell
// must show.
struct FillCase {
    const char* name;
    std::function<void(T_GK_OKM_Command&)> set;
    SheetValue value;
    std::string text;
};

// Stores the Windows-1251 form of the UTF-8 text as the first text field of the given instance of
// the item.
void Text(T_GK_OKM_Command& r, Item item, int instance, const std::string& utf8) {
    r.At(item, instance).Text[0] = *config::Utf8ToCp1251(utf8);
}

TEST(SheetFill, ValueCellsShowTheRecordInTheFieldForms) {
    // Fixed-width numbers are padded on the left: port 80 becomes "    80" and 10001 becomes "
    // 10001", both six wide, while duty period 5 becomes "  5". Identifiers keep only hexadecimal
    // digits, are padded with zeros to 12 and are grouped by four, so "ab-XY-12 z" gives
    // "ab12-0000-0000". Addresses are padded to 12 digits and grouped by three, so "1.2" gives
    // 120.000.000.000.
    const std::vector<FillCase> cases{
        {"identifier", [](auto& r) { Text(r, Item::Identifier, 1, "0123456789AB"); },
         SheetValue::Identifier, "0123-4567-89AB"},
        {"short identifier completed with zeros",
         [](auto& r) { Text(r, Item::Identifier, 1, "ABC"); }, SheetValue::Identifier,
         "ABC0-0000-0000"},
        {"identifier drops what is not hexadecimal",
         [](auto& r) { Text(r, Item::Identifier, 1, "ab-XY-12 z"); },
         SheetValue::IdentifierInBrackets, "(ab12-0000-0000)"},
        {"long identifier keeps 12 digits",
         [](auto& r) { Text(r, Item::Identifier, 1, "0123456789ABCDEF"); },
         SheetValue::IdentifierInBrackets, "(0123-4567-89AB)"},
        {"configuration key as stored", [](auto& r) { Text(r, Item::FileKey, 1, "ab 12-Cd"); },
         SheetValue::FileKey, "ab 12-Cd"},
        {"empty SMS password", [](auto& r) { Text(r, Item::SmsPassword, 1, ""); },
         SheetValue::SmsPassword, "\"\""},
        {"SMS password", [](auto& r) { Text(r, Item::SmsPassword, 1, "12345"); },
         SheetValue::SmsPassword, "\"12345\""},
        {"phone", [](auto& r) { Text(r, Item::Phone, 2, "+79001234567"); }, SheetValue::Phone2,
         " +79001234567"},
        {"balance control",
         [](auto& r) {
             Text(r, Item::Balance, 1, "*100#");
             r.At(Item::Balance, 1).Value[1] = 24;
         },
         SheetValue::Balance1, " *100#(24 ч.)"},
        {"balance period 0 whatever the code",
         [](auto& r) {
             Text(r, Item::Balance, 2, "*100#");
             r.At(Item::Balance, 2).Value[1] = 0;
         },
         SheetValue::Balance2, " Нет контроля"},
        {"channel key completed with zeros",
         [](auto& r) { Text(r, Item::ChannelKey, 3, "0011x22"); }, SheetValue::ChannelKey3,
         "00-11-22-00-00-00-00-00"},
        {"duty period 30", [](auto& r) { r.At(Item::DutyPeriods).Value[0] = 30; },
         SheetValue::DutyPeriod1, " 30"},
        {"duty period 5", [](auto& r) { r.At(Item::DutyPeriods).Value[1] = 5; },
         SheetValue::DutyPeriod2, "  5"},
        {"long number keeps its first digits",
         [](auto& r) { r.At(Item::AnswerWait).Value[0] = 1234; }, SheetValue::AnswerWait, "123"},
        {"minus sign dropped", [](auto& r) { r.At(Item::AnswerWait).Value[1] = -7; },
         SheetValue::NoAnswerCount, "  7"},
        {"APN in Windows-1251", [](auto& r) { Text(r, Item::Apn, 1, "сеть.ru"); }, SheetValue::Apn1,
         " сеть.ru"},
        {"GPRS password in clear", [](auto& r) { Text(r, Item::Password, 2, "p\"w\\"); },
         SheetValue::Password2, " p\"w\\"},
        {"server address", [](auto& r) { Text(r, Item::Server, 1, "192168001010"); },
         SheetValue::Address1, " 192.168.001.010"},
        {"short server address completed with zeros",
         [](auto& r) { Text(r, Item::Server, 3, "1.2"); }, SheetValue::Address3,
         " 120.000.000.000"},
        {"port 10001", [](auto& r) { r.At(Item::Server, 2).Value[1] = 10001; }, SheetValue::Port2,
         " 10001"},
        {"port 80", [](auto& r) { r.At(Item::Server, 1).Value[1] = 80; }, SheetValue::Port1,
         "    80"},
        {"print date", [](auto&) {}, SheetValue::PrintDate, "16.05.2010"},
    };
    // Each case starts from a freshly reset record, so no case sees another's fields.
    for (const FillCase& c : cases) {
        T_GK_OKM_Command record = test::ResetAllBound();
        c.set(record);
        EXPECT_EQ(ValueText(c.value, record, "16.05.2010"), c.text) << c.name;
    }
}

// Collects the cells of the header and then the body, group by group, as pointers into the sheet.
std::vector<const Cell*> AllCells(const FormPrint& sheet) {
    std::vector<const Cell*> cells;
    for (const Block* block : {&sheet.header, &sheet.body}) {
        for (const Group& group : block->groups) {
            for (const Cell& cell : group.cells) cells.push_back(&cell);
        }
    }
    return cells;
}

TEST(FormPrint, EveryValueHasOneCellAndEveryCellStaysInItsGroup) {
    const FormPrint sheet = BuildFormPrint();
    std::map<SheetValue, int> valueCells;
    for (const Block* block : {&sheet.header, &sheet.body}) {
        for (const Group& group : block->groups) {
            // Groups are placed within their block, and cells within their group, with coordinates
            // relative to the group.
            EXPECT_LE(group.place.x + group.place.width, block->width);
            EXPECT_LE(group.place.y + group.place.height, block->height);
            for (const Cell& cell : group.cells) {
                ++valueCells[cell.value];
                EXPECT_LE(cell.place.x + cell.place.width, group.place.width) << cell.text;
                EXPECT_LE(cell.place.y + cell.place.height, group.place.height) << cell.text;
                // Value cells are empty until the fill pass.
                if (cell.value != SheetValue::None) {
                    EXPECT_EQ(cell.text, "");
                }
            }
        }
    }
    // Walks every value from IdentifierInBrackets to PrintDate by integer, so each must have
    // exactly one cell; None is left out because it marks label cells.
    for (int v = static_cast<int>(SheetValue::IdentifierInBrackets);
         v <= static_cast<int>(SheetValue::PrintDate); ++v) {
        EXPECT_EQ(valueCells[static_cast<SheetValue>(v)], 1) << "value " << v;
    }
}

TEST(FormPrint, FillPassSetsTheValueCellsOnly) {
    FormPrint sheet = BuildFormPrint();
    T_GK_OKM_Command record = test::ResetAllBound();
    Text(record, Item::Login, 2, "Тест");
    FillSheet(sheet, record, "01.02.2003");
    std::set<std::string> texts;
    for (const Cell* cell : AllCells(sheet)) texts.insert(cell->text);
    // Both filled values and fixed labels must be present after the pass; the set only shows that
    // each text occurs somewhere.
    for (const char* text :
         {" Тест", "01.02.2003", "Пороль", "Конвертор TKX40-GPRS",
          "Период сообщ. \"деж.реж.\" тип 1:", "Подпись:              /               /"}) {
        EXPECT_EQ(texts.count(text), 1u) << text;
    }
}

TEST(SheetPages, A4HoldsBothBlocksCentredBelowTheTopMargin) {
    // At 96 dpi: 210 mm gives 210 / 25.4 × 96 ≈ 793.7, rounded to 794; 297 mm gives ≈ 1122.5,
    // rounded to 1123; the 5 mm margin gives ≈ 18.9, rounded to 19.
    const PageSize a4 = PageInPixels(210, 297, 5, 96);
    EXPECT_EQ(a4, (PageSize{794, 1123, 19}));
    FormPrint sheet = BuildFormPrint();
    const auto pages = ProducePages(sheet, test::ResetAllBound(), "", a4);
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].size(), 2u);
    EXPECT_EQ(pages[0][0].block, &sheet.header);
    // The header is 817 wide, wider than the page, so centring puts it at (794 − 817) / 2 = −11.
    EXPECT_EQ(pages[0][0].x, (794 - 817) / 2);
    EXPECT_EQ(pages[0][0].y, 19);
    EXPECT_EQ(pages[0][1].block, &sheet.body);
    // The body starts directly below the header, 41 pixels under the header's top.
    EXPECT_EQ(pages[0][1].y, 19 + 41);
}

TEST(SheetPages, ABlockThatDoesNotFitStartsANewPage) {
    const FormPrint sheet = BuildFormPrint();
    // An A6 page is about 397 × 559 pixels, so the body moves to a second page, starting at the
    // top margin.
    const auto pages = PlaceBlocks(sheet, PageInPixels(105, 148, 5, 96));  // A6
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1][0].block, &sheet.body);
    EXPECT_EQ(pages[1][0].y, 19);
    // A block taller than any page still gets a page of its own.
    EXPECT_EQ(PlaceBlocks(sheet, {100, 100, 10}).size(), 2u);
}

}  // namespace
}  // namespace tkx::exporting
