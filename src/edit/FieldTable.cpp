#include "edit/FieldTable.h"

#include <array>

namespace tkx::edit {
namespace {

CharSet WithBackspace(std::string_view spec) { return CharSet::Of(std::string(spec) + kBackspace); }

// Fixed-width numbers, padded with "0" on the left to `digits`, without separators.
FormatRule Number(int digits) { return {Digits(), '\0', '0', digits, -digits}; }
InputRule NumberInput(int digits) { return {WithBackspace("0-9"), digits, '0', digits + 1}; }

// What a text line of the configuration cannot carry: a text value ends at a blank, a "$", a
// ";" or a line end, and a character of code 0 ends the whole text. The other control characters
// (a TAB, an ESC, DEL) would reach the device, whose logins and names never hold them; nobody can
// type them into a field either.
CharSet NotCarried(std::string_view more) {
    constexpr std::string_view kEndsValue{"\0 $;", 4};
    constexpr std::string_view kControlCharacters{"\x01-\x1f\x7f"};
    return CharSet::Of(std::string(kEndsValue) + std::string(kControlCharacters) +
                       std::string(more));
}

const std::array<FieldSpec, kFieldKindCount>& Table() {
    static const std::array<FieldSpec, kFieldKindCount> table{{
        {FieldKind::SmsPassword, Page::General, 1, "",
         InputRule{WithBackspace("0-9A-Za-z"), 5, '0', 6}, std::nullopt, WholeValue::Fitting},
        {FieldKind::ConfigurationKey, Page::General, 1, "",
         InputRule{WithBackspace("0-9A-Za-z "), 32, '\0', 33}, std::nullopt, WholeValue::Fitting},
        {FieldKind::OldKey, Page::General, 1, "",
         InputRule{WithBackspace("0-9A-Za-z "), 32, '\0', 33}, std::nullopt, WholeValue::Fitting},
        {FieldKind::Phone, Page::General, 2, "", InputRule{WithBackspace("0-9+"), 17, '\0', 18},
         std::nullopt, WholeValue::Fitting},
        {FieldKind::BalanceCode, Page::General, 2, "",
         InputRule{WithBackspace("0-9#*+"), 17, '\0', 18}, std::nullopt, WholeValue::Fitting},
        {FieldKind::BalancePeriod, Page::General, 2, "00", NumberInput(2), Number(2),
         WholeValue::Number},
        {FieldKind::Identifier, Page::Protocol, 1, "0000-0000-0000",
         InputRule{WithBackspace("0-9A-Fa-f"), 14, '0', 5},
         FormatRule{HexDigits(), '-', '0', 4, 12}, WholeValue::HexDigits},
        {FieldKind::KeyRow, Page::Protocol, 4, "00-00-00-00-00-00-00-00",
         InputRule{WithBackspace("0-9A-Fa-f"), 23, '0', 3},
         FormatRule{HexDigits(), '-', '0', 2, 16}, WholeValue::HexDigits},
        {FieldKind::Period, Page::Protocol, 2, "000", NumberInput(3), Number(3),
         WholeValue::Number},
        {FieldKind::AnswerWait, Page::Protocol, 1, "00", NumberInput(2), Number(2),
         WholeValue::Number},
        {FieldKind::NoAnswerCount, Page::Protocol, 1, "00", NumberInput(2), Number(2),
         WholeValue::Number},
        {FieldKind::GprsActivity, Page::Gprs, 1, "", std::nullopt, std::nullopt},
        // The point of an APN is written as a comma, so a comma would come back as a point.
        {FieldKind::Apn, Page::Gprs, 2, "", std::nullopt, std::nullopt, WholeValue::None,
         NotCarried(",")},
        // A point ends the value of these lines.
        {FieldKind::Login, Page::Gprs, 2, "", std::nullopt, std::nullopt, WholeValue::None,
         NotCarried(".")},
        {FieldKind::Password, Page::Gprs, 2, "", std::nullopt, std::nullopt, WholeValue::None,
         NotCarried(".")},
        {FieldKind::ServerAddress, Page::Gprs, 3, "000.000.000.000",
         InputRule{WithBackspace("0-9"), 16, '0', 4}, FormatRule{Digits(), '.', '0', 3, 12},
         WholeValue::DottedGroups},
        {FieldKind::ServerPort, Page::Gprs, 3, "00000", NumberInput(5), Number(5),
         WholeValue::Number},
    }};
    return table;
}

}  // namespace

std::span<const FieldSpec> FieldTable() { return Table(); }

const FieldSpec& SpecOf(FieldKind kind) {
    for (const FieldSpec& spec : Table()) {
        if (spec.kind == kind) return spec;
    }
    return Table().front();  // every kind has a row; not reached
}

}  // namespace tkx::edit
