/*
 * Maps script names onto the window's fields and moves values between a name and those fields.
 * Each table entry ties a name to its page, window label, description of accepted values, shape
 * and first field; lookups go by name or by window field. SetValue sends a typed value through the
 * field's spec (SpecOf, WholeValueOf, AddressWithPortOf) and writes it only when it is read;
 * ShownValue reads it back. TypeValues applies a batch, GPRS switch first, and reports refused or
 * unstored values; StoreFields then writes the window into the record.
 */
#include "edit/NamedFields.h"

#include <algorithm>
#include <iterator>

#include "edit/PasteIntoField.h"

namespace tkx::edit {
namespace {

// Shared descriptions for the accepts column: they are shown to a person and take no part in
// checking a value, which the field specs do.
constexpr std::string_view kUpTo5Letters = "up to 5 characters 0-9 A-Z a-z";
constexpr std::string_view kKeyText = "up to 32 characters 0-9 A-Z a-z and blanks";
constexpr std::string_view kPhone = "up to 17 characters 0-9 +";
constexpr std::string_view kBalanceCode = "up to 17 characters 0-9 # * +";
constexpr std::string_view kTwoDigits = "a number of 1 or 2 digits";
constexpr std::string_view kThreeDigits = "a number of 1 to 3 digits";
constexpr std::string_view kApnText = "any text without blanks, control characters, $ ; or ,";
constexpr std::string_view kLoginText = "any text without blanks, control characters, $ ; or .";
constexpr std::string_view kServer =
    "ADDRESS:PORT: four groups of 1 to 3 digits joined by points, then 1 to 5 digits";

// Lookups scan this table in order and take the first match; the key and each server have one
// entry, which NamedFieldOf also returns for their other fields.
constexpr NamedField kNamedFields[] = {
    {"SmsPassword",
     Page::General,
     "Пароль доступа по SMS",
     kUpTo5Letters,
     ValueShape::Field,
     {FieldKind::SmsPassword}},
    {"FileKey",
     Page::General,
     "Ключ шифрования конфигурации",
     kKeyText,
     ValueShape::Field,
     {FieldKind::ConfigurationKey}},
    {"OldKey",
     Page::General,
     "\"Старый\" ключ (для смены ключа)",
     kKeyText,
     ValueShape::Field,
     {FieldKind::OldKey}},
    {"Phone[1]",
     Page::General,
     "Номер телефона SIM-карты №1",
     kPhone,
     ValueShape::Field,
     {FieldKind::Phone, 1}},
    {"Phone[2]",
     Page::General,
     "Номер телефона SIM-карты №2",
     kPhone,
     ValueShape::Field,
     {FieldKind::Phone, 2}},
    {"Balance[1]",
     Page::General,
     "Код запроса баланса SIM-карты №1",
     kBalanceCode,
     ValueShape::Field,
     {FieldKind::BalanceCode, 1}},
    {"BalancePeriod[1]",
     Page::General,
     "период опроса SIM-карты №1, час.",
     kTwoDigits,
     ValueShape::Field,
     {FieldKind::BalancePeriod, 1}},
    {"Balance[2]",
     Page::General,
     "Код запроса баланса SIM-карты №2",
     kBalanceCode,
     ValueShape::Field,
     {FieldKind::BalanceCode, 2}},
    {"BalancePeriod[2]",
     Page::General,
     "период опроса SIM-карты №2, час.",
     kTwoDigits,
     ValueShape::Field,
     {FieldKind::BalancePeriod, 2}},
    {"Identifier",
     Page::Protocol,
     "Идентификатор устройства",
     "12 hexadecimal digits; a -, : or blank may stand between two digits",
     ValueShape::Field,
     {FieldKind::Identifier}},
    {"ChannelKey",
     Page::Protocol,
     "Ключ шифрования (четыре строки)",
     "64 hexadecimal digits; a -, : or blank may stand between two digits",
     ValueShape::Key,
     {FieldKind::KeyRow, 1}},
    {"DutyPeriod1",
     Page::Protocol,
     "Период сообщений \"дежурный режим\": тип 1, сек.",
     kThreeDigits,
     ValueShape::Field,
     {FieldKind::Period, 1}},
    {"DutyPeriod2",
     Page::Protocol,
     "Период сообщений \"дежурный режим\": тип 2, сек.",
     kThreeDigits,
     ValueShape::Field,
     {FieldKind::Period, 2}},
    {"AnswerWait",
     Page::Protocol,
     "Ожидание ответа на переданное сообщение, сек.",
     kTwoDigits,
     ValueShape::Field,
     {FieldKind::AnswerWait}},
    {"NoAnswerCount",
     Page::Protocol,
     "Максимальное число неответов на сообщение",
     kTwoDigits,
     ValueShape::Field,
     {FieldKind::NoAnswerCount}},
    {"GprsActive",
     Page::Gprs,
     "Активность GPRS",
     "1 (checked) or 0",
     ValueShape::GprsSwitch,
     {FieldKind::GprsActivity}},
    {"Apn[1]",
     Page::Gprs,
     "APN-сервер SIM-карты №1",
     kApnText,
     ValueShape::Field,
     {FieldKind::Apn, 1}},
    {"Login[1]",
     Page::Gprs,
     "Логин SIM-карты №1",
     kLoginText,
     ValueShape::Field,
     {FieldKind::Login, 1}},
    {"Password[1]",
     Page::Gprs,
     "Пароль SIM-карты №1",
     kLoginText,
     ValueShape::Field,
     {FieldKind::Password, 1}},
    {"Apn[2]",
     Page::Gprs,
     "APN-сервер SIM-карты №2",
     kApnText,
     ValueShape::Field,
     {FieldKind::Apn, 2}},
    {"Login[2]",
     Page::Gprs,
     "Логин SIM-карты №2",
     kLoginText,
     ValueShape::Field,
     {FieldKind::Login, 2}},
    {"Password[2]",
     Page::Gprs,
     "Пароль SIM-карты №2",
     kLoginText,
     ValueShape::Field,
     {FieldKind::Password, 2}},
    {"Server[1]",
     Page::Gprs,
     "Сервер №1: IP-адрес и порт",
     kServer,
     ValueShape::Server,
     {FieldKind::ServerAddress, 1}},
    {"Server[2]",
     Page::Gprs,
     "Сервер №2: IP-адрес и порт",
     kServer,
     ValueShape::Server,
     {FieldKind::ServerAddress, 2}},
    {"Server[3]",
     Page::Gprs,
     "Сервер №3: IP-адрес и порт",
     kServer,
     ValueShape::Server,
     {FieldKind::ServerAddress, 3}},
};

// The window fields of a key: its rows, in order.
constexpr int kKeyRows = 4;
// Key row k, 1-based, as the window numbers its fields.
FieldRef KeyRow(int k) { return {FieldKind::KeyRow, k}; }
// A server's port field shares the instance number of its address field, so Server[3] pairs with
// port 3.
FieldRef PortOf(const NamedField& server) { return {FieldKind::ServerPort, server.ref.instance}; }

// Reads a whole key as the key rows read a pasted row, only four times as long: the digits
// grouped by two with "-".
std::optional<std::string> WholeKey(std::string_view typed) {
    // Relies on the key row's spec having a normalising rule; its width times four covers the
    // whole key, and the hex reading returns it grouped by the rule's separator.
    FormatRule rule = *SpecOf(FieldKind::KeyRow).normalise;
    rule.width *= kKeyRows;
    std::optional<std::string> grouped =
        WholeValueOf({std::nullopt, rule, WholeValue::HexDigits, {}}, typed);
    if (!grouped) return std::nullopt;
    // Only the digits are kept, so SetValue can cut them into four equal rows.
    std::erase(*grouped, rule.separator);
    return grouped;
}

// The text a field takes for a typed value, normalised; nothing when it cannot take it.
std::optional<std::string> FieldValue(FieldRef ref, std::string_view typed) {
    const FieldSpec& spec = SpecOf(ref.kind);
    // An empty value empties only a free-text field or one whose erasing removes characters; a
    // field with a blank character would be left with blanks, so it refuses.
    if (typed.empty()) {
        // A field can be emptied only where erasing leaves nothing behind.
        if (!spec.input || spec.input->blank == '\0') return std::string();
        return std::nullopt;
    }
    // A field with a whole-value reading takes exactly what a paste of the value would take.
    if (spec.whole != WholeValue::None) return WholeValueOf(spec.Rules(), typed);
    // A masked field without such a reading refuses any non-empty value.
    if (spec.input) return std::nullopt;
    // Free text: whatever the configuration text can carry back, exactly as typed.
    const bool carried = std::none_of(typed.begin(), typed.end(),
                                      [&spec](char c) { return spec.refused.Contains(c); });
    return carried ? std::optional<std::string>(typed) : std::nullopt;
}

}  // namespace

std::span<const NamedField> NamedFields() { return kNamedFields; }

// Exact, case-sensitive comparison; the first entry with the name wins.
const NamedField* FindNamedField(std::string_view name) {
    const auto found = std::find_if(std::begin(kNamedFields), std::end(kNamedFields),
                                    [name](const NamedField& field) { return field.name == name; });
    return found != std::end(kNamedFields) ? &*found : nullptr;
}

// Checked in table order: {KeyRow, 3} matches the ChannelKey entry through its shape, and
// {ServerPort, 2} matches Server[2] because PortOf gives that same reference.
const NamedField* NamedFieldOf(FieldRef field) {
    for (const NamedField& named : kNamedFields) {
        const bool keyRow = named.shape == ValueShape::Key && field.kind == FieldKind::KeyRow;
        const bool port = named.shape == ValueShape::Server && field == PortOf(named);
        if (named.ref == field || keyRow || port) return &named;
    }
    return nullptr;
}

std::string_view PageCaption(Page page) {
    switch (page) {
        case Page::General:
            return "Общие";
        case Page::Protocol:
            return "Протокол связи";
        case Page::Gprs:
            return "GPRS";
    }
    return {};
}

std::string ShownValue(const NamedField& field, const WindowFields& fields) {
    switch (field.shape) {
        case ValueShape::Field:
            return fields.Text(field.ref);
        // Rows like "0A-1B" come out as "0A1B": the row separator is removed from the joined text.
        case ValueShape::Key: {
            std::string digits;
            for (int k = 1; k <= kKeyRows; ++k) digits += fields.Text(KeyRow(k));
            std::erase(digits, SpecOf(FieldKind::KeyRow).normalise->separator);
            return digits;
        }
        case ValueShape::Server:
            // Address and port joined by ':', the same form AddressWithPortOf reads in SetValue.
            return fields.Text(field.ref) + ":" + fields.Text(PortOf(field));
        case ValueShape::GprsSwitch:
            return fields.GprsActive() ? "1" : "0";
    }
    return {};
}

bool SetValue(const NamedField& field, std::string_view typed, WindowFields& fields) {
    switch (field.shape) {
        case ValueShape::Field: {
            const std::optional<std::string> text = FieldValue(field.ref, typed);
            if (text) fields.SetText(field.ref, *text);
            return text.has_value();
        }
        case ValueShape::Key: {
            const std::optional<std::string> digits = WholeKey(typed);
            if (!digits) return false;
            // A quarter of the digits per row; row k takes the k-th quarter.
            const std::size_t rowDigits = digits->size() / kKeyRows;
            for (int k = 1; k <= kKeyRows; ++k) {
                fields.SetText(KeyRow(k), digits->substr((k - 1) * rowDigits, rowDigits));
            }
            return true;
        }
        case ValueShape::Server: {
            // Both fields are written only after the whole "ADDRESS:PORT" text was read, so a bad
            // port leaves the address untouched too.
            const std::optional<AddressAndPort> server = AddressWithPortOf(typed);
            if (!server) return false;
            fields.SetText(field.ref, server->address);
            fields.SetText(PortOf(field), server->port);
            return true;
        }
        case ValueShape::GprsSwitch:
            // Exactly "0" or "1"; anything with blanks is refused.
            if (typed != "0" && typed != "1") return false;
            fields.SetGprsActive(typed == "1");
            return true;
    }
    return false;
}

std::vector<TypingProblem> TypeValues(std::span<const TypedValue> values, WindowFields& fields) {
    std::vector<const TypedValue*> order;
    for (const TypedValue& value : values) {
        if (value.field->shape == ValueShape::GprsSwitch) {
            // Switch values go to the front, each ahead of the previous: for [S1, A, S2] the order
            // is S2, S1, A, so the earliest switch value is typed last and decides the box.
            order.insert(order.begin(), &value);
        } else {
            order.push_back(&value);
        }
    }
    std::vector<TypingProblem> problems;
    for (const TypedValue* value : order) {
        const NamedField& field = *value->field;
        if (!SetValue(field, value->value, fields)) {
            problems.push_back({&field, TypingFailure::Refused});
        } else if (!IsStored(field, fields)) {
            problems.push_back({&field, TypingFailure::NotStored});
        }
    }
    return problems;
}

bool IsStored(const NamedField& field, const WindowFields& fields) {
    // Fields of other pages and the switch itself are always stored; the rest follow the box.
    return field.page != Page::Gprs || field.shape == ValueShape::GprsSwitch || fields.GprsActive();
}

void StoreFields(const WindowFields& fields, config::T_GK_OKM_Command& record) {
    std::int32_t& active = record.At(config::Item::GprsActive).Value[0];
    // The record counts any positive value as on; it is rewritten only when the box disagrees, so
    // a stored 2 stays 2 while the box is checked, and a change becomes 1 or 0.
    if (fields.GprsActive() != (active > 0)) active = fields.GprsActive() ? 1 : 0;
    WindowToRecord(fields, record);
}

}  // namespace tkx::edit
