/*
 * Builds the configuration sheet's fixed layout: a header block with one title line, and a body
 * block of four groups (device, protocol, GPRS and footer), with every cell at hard-coded pixel
 * coordinates relative to its group. Label makes a plain text cell. Value makes an empty bold cell
 * tagged with the SheetValue that the fill pass later replaces. AddRow makes a table row of fully
 * framed cells, each bold only when its entry carries a value. BuildFormPrint stacks the groups at
 * y 0, 192, 448 and 816 in a body 857 pixels high.
 */
#include "sheet/FormPrint.h"

#include <utility>

namespace tkx::exporting {
namespace {

using enum CellStyle;
using enum SheetValue;

// Table rows are placed this far apart, e.g. the device table's rows sit at y 80, 101 and 122.
constexpr int kRow = 21;  // height of a table row

Cell Label(Rect place, std::string text, CellStyle style = Regular) {
    return Cell{place, std::move(text), style, Background::White, NoFrame, None};
}

Cell Value(Rect place, SheetValue value, Background background = Background::White) {
    return Cell{place, {}, Bold, background, NoFrame, value};
}

// One table row of framed cells: the columns' x and widths, the row's y and background, and per
// column either a fixed text (regular) or a value (bold).
struct Column {
    int x;
    int width;
};
struct Entry {
    std::string text;
    SheetValue value = None;
};

// entries needs at least as many elements as columns, since it is read by the columns' index; a
// blank text with a value gives a bold cell that the fill pass writes into.
void AddRow(Group& group, const std::vector<Column>& columns, int y, Background background,
            const std::vector<Entry>& entries) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const Entry& entry = entries[i];
        group.cells.push_back(Cell{{columns[i].x, y, columns[i].width, kRow},
                                   entry.text,
                                   entry.value == None ? Regular : Bold,
                                   background,
                                   FrameAll,
                                   entry.value});
    }
}

// The title label ends at x 32 + 245 = 277, where the identifier value begins, and the single
// group covers the full 817 by 41 block.
Block Header() {
    Group all{{0, 0, 817, 41},
              {Label({32, 8, 245, 21}, "Конфигурация устройства:", Underlined),
               Value({277, 8, 170, 21}, IdentifierInBrackets)}};
    return Block{817, 41, {std::move(all)}};
}

Group DeviceGroup() {
    Group group{
        {16, 0, 777, 193},
        {Label({16, 8, 158, 20}, "Ключ шифрации :"), Value({174, 8, 579, 20}, FileKey),
         Label({16, 32, 158, 20}, "Тип устройства:"),
         Label({174, 32, 323, 20}, "Конвертор TKX40-GPRS", Bold),
         Label({16, 53, 158, 20}, "Пароль доступа:"), Value({174, 53, 120, 20}, SmsPassword)}};
    // The columns sit side by side: 16 + 40 = 56 and 56 + 180 = 236, so the table spans x 16 to
    // 456.
    const std::vector<Column> columns{{16, 40}, {56, 180}, {236, 220}};
    AddRow(group, columns, 80, Background::White, {{" №"}, {" Номер"}, {" Контроль баланса"}});
    AddRow(group, columns, 101, Background::Grey, {{" 1"}, {"", Phone1}, {"", Balance1}});
    AddRow(group, columns, 122, Background::White, {{" 2"}, {"", Phone2}, {"", Balance2}});
    return group;
}

Group ProtocolGroup() {
    return Group{
        {16, 192, 425, 257},
        {Label({16, 8, 217, 21}, "Параметры протокола:", Underlined),
         Label({16, 32, 158, 20}, "Идентификатор :"), Value({174, 32, 153, 20}, Identifier),
         Label({16, 53, 158, 20}, "Ключ шифрации :"),
         Value({174, 53, 241, 20}, ChannelKey1, Background::Grey),
         Value({174, 74, 241, 20}, ChannelKey2),
         Value({174, 95, 241, 20}, ChannelKey3, Background::Grey),
         Value({174, 116, 241, 20}, ChannelKey4),
         Label({16, 158, 320, 20}, "Период сообщ. \"деж.реж.\" тип 1:"),
         Value({336, 158, 40, 20}, DutyPeriod1), Label({376, 158, 41, 20}, "сек."),
         Label({16, 179, 320, 20}, "Период сообщ. \"деж.реж.\" тип 2:"),
         Value({336, 179, 40, 20}, DutyPeriod2), Label({376, 179, 41, 20}, "сек."),
         Label({16, 200, 320, 20}, "Время ожидания ответа         :"),
         Value({336, 200, 40, 20}, AnswerWait), Label({376, 200, 41, 20}, "сек."),
         Label({16, 221, 320, 20}, "Макс.число неотв. на сообщ.   :"),
         Value({336, 221, 40, 20}, NoAnswerCount)}};
}

Group GprsGroup() {
    Group group{{16, 448, 769, 225}, {Label({16, 8, 217, 21}, "Параметры GPRS:", Underlined)}};
    const std::vector<Column> gprs{{16, 130}, {146, 306}, {452, 306}};
    AddRow(group, gprs, 32, Background::White,
           {{"Параметр"}, {" SIM-карта №1"}, {" SIM-карта №2"}});
    AddRow(group, gprs, 53, Background::Grey, {{"APN-сервер"}, {"", Apn1}, {"", Apn2}});
    AddRow(group, gprs, 74, Background::White, {{"Логин"}, {"", Login1}, {"", Login2}});
    AddRow(group, gprs, 95, Background::Grey, {{"Пороль"}, {"", Password1}, {"", Password2}});

    const std::vector<Column> servers{{16, 130}, {146, 180}, {326, 75}};
    AddRow(group, servers, 129, Background::White, {{""}, {" IP-адрес"}, {" Порт"}});
    // The servers' header row has just added three cells, so size - 3 is its empty top-left cell;
    // keeping only its right and bottom lines leaves no frame above or to the left of that corner.
    group.cells[group.cells.size() - 3].frames = FrameRight | FrameBottom;
    AddRow(group, servers, 150, Background::Grey, {{"Сервер №1"}, {"", Address1}, {"", Port1}});
    AddRow(group, servers, 171, Background::White, {{"Сервер №2"}, {"", Address2}, {"", Port2}});
    AddRow(group, servers, 192, Background::Grey, {{"Сервер №3"}, {"", Address3}, {"", Port3}});
    return group;
}

Group FooterGroup() {
    return Group{{24, 816, 769, 41},
                 {Label({26, 16, 143, 21}, "Дата печати:"), Value({170, 16, 119, 21}, PrintDate),
                  Label({344, 16, 409, 21}, "Подпись:              /               /")}};
}

}  // namespace

FormPrint BuildFormPrint() {
    // The footer group's y of 816 plus its height of 41 ends exactly at the body block's height of
    // 857.
    return FormPrint{Header(),
                     Block{817, 857, {DeviceGroup(), ProtocolGroup(), GprsGroup(), FooterGroup()}}};
}

}  // namespace tkx::exporting
