/*
 * Turns each SheetValue tag into the text its cell prints, reading the configuration record's item
 * slots, and writes those texts into a built sheet. ValueText picks a helper for each tag. The
 * helpers convert stored CP1251 text to UTF-8, add the leading blank the table cells use, or run
 * the text through FormatField on a copy. FillSheet walks both blocks and replaces only tagged
 * cells, so fixed texts survive and filling again gives the same result.
 */
#include "sheet/SheetFill.h"

#include <cstdlib>
#include <string>

#include "config/Cp1251.h"
#include "edit/FormatField.h"

namespace tkx::exporting {
namespace {

using config::Item;
using config::T_GK_OKM_Command;

// FormatField edits its argument in place, so the text is taken by value and the edited copy is
// returned.
std::string Formatted(std::string text, const edit::FormatRule& rule) {
    edit::FormatField(text, rule, true);
    return text;
}

// AAAABBBBCCCC as AAAA-BBBB-CCCC, completed with "0" on the right.
std::string Identifier(const T_GK_OKM_Command& record) {
    return Formatted(record.At(Item::Identifier).Text[0], {edit::HexDigits(), '-', '0', 4, 12});
}

// Eight pairs of hexadecimal digits joined by "-".
std::string ChannelKey(const T_GK_OKM_Command& record, int instance) {
    return Formatted(record.At(Item::ChannelKey, instance).Text[0],
                     {edit::HexDigits(), '-', '0', 2, 16});
}

// Digits only, blanks on the left up to `width`, longer numbers cut to their first digits.
std::string Number(std::int32_t value, int width) {
    // Callers pass width 3 for periods and counts and 5 for ports, e.g. 30 in width 3 prints as "
    // 30".
    return Formatted(std::to_string(value), {edit::Digits(), '\0', ' ', width, -width});
}

// The leading blank matches the one-space indent of the fixed table texts such as " Номер".
std::string Blank(const std::string& cp1251) { return " " + config::Cp1251ToUtf8(cp1251); }

std::string Balance(const T_GK_OKM_Command& record, int instance) {
    const config::TCommand& slot = record.At(Item::Balance, instance);
    // A zero or negative period in Value[1] means no balance check. Otherwise the cell shows the
    // request text and the period in hours, e.g. "*100#" with 24 gives " *100#(24 ч.)".
    if (slot.Value[1] <= 0) return " Нет контроля";
    return Blank(slot.Text[0]) + "(" + std::to_string(slot.Value[1]) + " ч.)";
}

std::string Address(const T_GK_OKM_Command& record, int instance) {
    // Uses the same rule shape as Identifier, with digits in groups of three joined by "." up to
    // 12 digits, plus one leading blank for the table.
    return " " +
           Formatted(record.At(Item::Server, instance).Text[0], {edit::Digits(), '.', '0', 3, 12});
}

std::string Text(const T_GK_OKM_Command& record, Item item, int instance = 1) {
    return config::Cp1251ToUtf8(record.At(item, instance).Text[0]);
}

}  // namespace

std::string ValueText(SheetValue value, const T_GK_OKM_Command& record,
                      const std::string& printDate) {
    switch (value) {
        case SheetValue::None:
            return {};
        case SheetValue::IdentifierInBrackets:
            return "(" + Identifier(record) + ")";
        case SheetValue::Identifier:
            return Identifier(record);
        case SheetValue::FileKey:
            return Text(record, Item::FileKey, 1);
        case SheetValue::SmsPassword:
            return "\"" + Text(record, Item::SmsPassword) + "\"";
        case SheetValue::Phone1:
            return Blank(record.At(Item::Phone, 1).Text[0]);
        case SheetValue::Phone2:
            return Blank(record.At(Item::Phone, 2).Text[0]);
        case SheetValue::Balance1:
            return Balance(record, 1);
        case SheetValue::Balance2:
            return Balance(record, 2);
        case SheetValue::ChannelKey1:
            return ChannelKey(record, 1);
        case SheetValue::ChannelKey2:
            return ChannelKey(record, 2);
        case SheetValue::ChannelKey3:
            return ChannelKey(record, 3);
        case SheetValue::ChannelKey4:
            return ChannelKey(record, 4);
        case SheetValue::DutyPeriod1:
            // Both duty periods sit in one DutyPeriods slot, as Value[0] and Value[1]; the
            // AnswerWait slot likewise holds the wait and the no-answer count.
            return Number(record.At(Item::DutyPeriods).Value[0], 3);
        case SheetValue::DutyPeriod2:
            return Number(record.At(Item::DutyPeriods).Value[1], 3);
        case SheetValue::AnswerWait:
            return Number(record.At(Item::AnswerWait).Value[0], 3);
        case SheetValue::NoAnswerCount:
            return Number(record.At(Item::AnswerWait).Value[1], 3);
        case SheetValue::Apn1:
            return Blank(record.At(Item::Apn, 1).Text[0]);
        case SheetValue::Apn2:
            return Blank(record.At(Item::Apn, 2).Text[0]);
        case SheetValue::Login1:
            return Blank(record.At(Item::Login, 1).Text[0]);
        case SheetValue::Login2:
            return Blank(record.At(Item::Login, 2).Text[0]);
        case SheetValue::Password1:
            return Blank(record.At(Item::Password, 1).Text[0]);
        case SheetValue::Password2:
            return Blank(record.At(Item::Password, 2).Text[0]);
        case SheetValue::Address1:
            return Address(record, 1);
        case SheetValue::Address2:
            return Address(record, 2);
        case SheetValue::Address3:
            return Address(record, 3);
        case SheetValue::Port1:
            // A server slot holds its address in Text[0] and its port in Value[1]; the extra blank
            // indents the port like the other table cells.
            return " " + Number(record.At(Item::Server, 1).Value[1], 5);
        case SheetValue::Port2:
            return " " + Number(record.At(Item::Server, 2).Value[1], 5);
        case SheetValue::Port3:
            return " " + Number(record.At(Item::Server, 3).Value[1], 5);
        case SheetValue::PrintDate:
            return printDate;
    }
    // Reached only by a value outside the enumerators, which gets an empty text.
    return {};
}

void FillSheet(FormPrint& sheet, const T_GK_OKM_Command& record, const std::string& printDate) {
    for (Block* block : {&sheet.header, &sheet.body}) {
        for (Group& group : block->groups) {
            for (Cell& cell : group.cells) {
                if (cell.value != SheetValue::None) {
                    cell.text = ValueText(cell.value, record, printDate);
                }
            }
        }
    }
}

}  // namespace tkx::exporting
