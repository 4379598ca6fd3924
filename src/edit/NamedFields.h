// The configuration's fields by the names that scripts use: one name for each field of the
// window, or for the few fields that a person reads as one value (the four key rows as one key, a
// server's address and port). A value goes in as a person would type it into the window's field,
// through that field's input and normalising rules, and comes out as the window shows it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "edit/Fields.h"
#include "edit/PageTransfer.h"

namespace tkx::edit {

// How the value of a name is made of the window's fields.
enum class ValueShape {
    Field,      // one field's text
    Key,        // the four key rows: 64 hexadecimal digits, separators between digit pairs allowed
    Server,     // an address field and a port field: "ADDRESS:PORT"
    GprsSwitch  // the "Активность GPRS" box: "1" checked, "0" not
};

struct NamedField {
    std::string_view name;     // "Server[1]"
    Page page;                 // the page that holds its fields
    std::string_view field;    // the field as the window labels it (UTF-8)
    std::string_view accepts;  // what a value may be, for the help and the errors
    ValueShape shape;
    FieldRef ref;  // the field, or the first of its fields (key row 1, the server's address)
};

// Every name, in the order of the pages and their fields.
std::span<const NamedField> NamedFields();

// The name's entry; nothing for a name that is not in the table (names are compared exactly).
const NamedField* FindNamedField(std::string_view name);

// The name that stands for a field of the window; a key row goes by the key, a server's port by
// its server. Nothing for a field without a name.
const NamedField* NamedFieldOf(FieldRef field);

// The caption of a page's tab: "Общие", "Протокол связи", "GPRS" (UTF-8).
std::string_view PageCaption(Page page);

// The value as the window shows it (Windows-1251 bytes). The key shows as its 64 digits without
// separators.
std::string ShownValue(const NamedField& field, const WindowFields& fields);

// Puts a value typed by a person (Windows-1251 bytes) into the fields, normalised as the window
// normalises it. False, with the fields unchanged, when the field cannot take the value.
bool SetValue(const NamedField& field, std::string_view typed, WindowFields& fields);

// A value that a person types into a named field (Windows-1251 bytes).
struct TypedValue {
    const NamedField* field;
    std::string value;
};

enum class TypingFailure {
    Refused,    // the field cannot take the value
    NotStored,  // a field of the "GPRS" page while the "Активность GPRS" box is unchecked
};

struct TypingProblem {
    const NamedField* field;
    TypingFailure failure;
};

// Types the values as a person would: the "Активность GPRS" box first (so that its page is
// enabled or disabled before it is filled in), then the others in their order. Returns the
// values that do not reach the record, in that order.
std::vector<TypingProblem> TypeValues(std::span<const TypedValue> values, WindowFields& fields);

// Whether the field's value reaches the record: the fields of the "GPRS" page are stored only
// while the "Активность GPRS" box is checked.
bool IsStored(const NamedField& field, const WindowFields& fields);

// The fields back into the record as the window stores them: the "Активность GPRS" box as a click
// on it sets it (when its state differs from the record's), then every page.
void StoreFields(const WindowFields& fields, config::T_GK_OKM_Command& record);

}  // namespace tkx::edit
