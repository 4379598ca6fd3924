/*
 * Copies the configuration record into the text fields of the window's three pages and back,
 * through the WindowFields interface so that FieldTexts can stand in for a window.
 * Record-to-window functions reshape stored texts into the fields' forms: hex and digit positions
 * are zero-filled, address points are put back and numbers become decimal text. Every text then
 * passes the field's normalising rule in SetText. Window-to-record functions read the texts back,
 * binding the general page's slots and reducing identifiers and key rows to their bare form.
 * ThroughWindow chains validation, one trip out and one trip back.
 */
#include "edit/PageTransfer.h"

#include <algorithm>
#include <cstdlib>

#include "edit/Validation.h"

namespace tkx::edit {
namespace {

using config::Item;
using config::T_GK_OKM_Command;

constexpr int kPhoneCount = config::SlotCount(Item::Phone);
constexpr int kSimCount = config::SlotCount(Item::Balance);
constexpr int kServerCount = config::SlotCount(Item::Server);
constexpr int kKeyRowCount = config::SlotCount(Item::ChannelKey);

// Lengths of the bare texts, as the fields' normalising rules give them.
std::size_t Width(FieldKind kind) {
    return static_cast<std::size_t>(std::abs(SpecOf(kind).normalise->width));
}
const std::size_t kIdentifierDigits = Width(FieldKind::Identifier);
const std::size_t kKeyRowDigits = Width(FieldKind::KeyRow);
// The address length is taken from the field's initial text, not from a rule width, so the point
// positions in GprsToWindow follow that text's length.
const std::size_t kAddressLength = SpecOf(FieldKind::ServerAddress).initial.size();
constexpr std::string_view kEmptySmsPassword = "00000";

std::string Decimal(int v) { return std::to_string(v); }

bool IsDigit(char c) { return Digits().Contains(c); }

// The first `length` positions of a text, each kept when `keep` accepts it and "0" otherwise:
// characters out of place become zeros where they stand instead of being dropped.
template <typename Keep>
std::string PositionWise(const std::string& text, std::size_t length, Keep keep) {
    // Example with digits kept and length 6: "12A4" gives "120400"; positions past the end of the
    // text stay "0".
    std::string out(length, '0');
    for (std::size_t i = 0; i < length && i < text.size(); ++i) {
        if (keep(i, text[i])) out[i] = text[i];
    }
    return out;
}

std::string Bare(const std::string& text, FieldKind kind) {
    std::string bare = text;
    // Runs the kind's normalising rule with false as its last argument, where Normalised passes
    // true; the kind must have a rule, since it is dereferenced.
    FormatField(bare, *SpecOf(kind).normalise, false);
    return bare;
}

}  // namespace

// Instances 1 to count of each kind start at the kind's initial text; a kind's count must not
// exceed kMaxInstances, and instances past count stay empty.
FieldTexts::FieldTexts() {
    for (const FieldSpec& spec : FieldTable()) {
        for (int k = 1; k <= spec.count; ++k) {
            texts_[static_cast<std::size_t>(spec.kind)][static_cast<std::size_t>(k - 1)] =
                spec.initial;
        }
    }
}

// Instances are numbered from 1, so instance 1 is stored at index 0.
std::string FieldTexts::Text(FieldRef field) const {
    return texts_[static_cast<std::size_t>(field.kind)]
                 [static_cast<std::size_t>(field.instance - 1)];
}

void FieldTexts::SetText(FieldRef field, const std::string& text) {
    // The stored text is always the normalised one, so Text returns what the rule made of the
    // given text.
    texts_[static_cast<std::size_t>(field.kind)][static_cast<std::size_t>(field.instance - 1)] =
        Normalised(field.kind, text);
}

std::string Normalised(FieldKind kind, std::string text) {
    if (const auto& rule = SpecOf(kind).normalise) FormatField(text, *rule, true);
    return text;
}

void GeneralToWindow(const T_GK_OKM_Command& record, WindowFields& fields) {
    fields.SetText({FieldKind::ConfigurationKey}, record.At(Item::FileKey, 1).Text[0]);
    fields.SetText({FieldKind::OldKey}, record.At(Item::FileKey, 2).Text[0]);
    fields.SetText({FieldKind::SmsPassword}, record.At(Item::SmsPassword).Text[0]);
    // The check comes after normalisation, so an empty stored password, or one the rule empties,
    // shows as "00000".
    if (fields.Text({FieldKind::SmsPassword}).empty()) {
        fields.SetText({FieldKind::SmsPassword}, std::string(kEmptySmsPassword));
    }
    for (int k = 1; k <= kPhoneCount; ++k) {
        fields.SetText({FieldKind::Phone, k}, record.At(Item::Phone, k).Text[0]);
    }
    for (int k = 1; k <= kSimCount; ++k) {
        fields.SetText({FieldKind::BalancePeriod, k},
                       Decimal(record.At(Item::Balance, k).Value[1]));
        fields.SetText({FieldKind::BalanceCode, k}, record.At(Item::Balance, k).Text[0]);
    }
}

void GeneralToRecord(const WindowFields& fields, T_GK_OKM_Command& record) {
    // Each slot written on this page is first bound to its item; the other pages' record transfers
    // write their slots without Bind.
    auto bound = [&record](Item item, int k) -> config::TCommand& {
        config::TCommand& slot = record.At(item, k);
        slot.Bind(item);
        return slot;
    };
    bound(Item::SmsPassword, 1).Text[0] = fields.Text({FieldKind::SmsPassword});
    bound(Item::FileKey, 1).Text[0] = fields.Text({FieldKind::ConfigurationKey});
    bound(Item::FileKey, 2).Text[0] = fields.Text({FieldKind::OldKey});
    for (int k = 1; k <= kPhoneCount; ++k) {
        bound(Item::Phone, k).Text[0] = fields.Text({FieldKind::Phone, k});
    }
    for (int k = 1; k <= kSimCount; ++k) {
        config::TCommand& balance = bound(Item::Balance, k);
        balance.Text[0] = fields.Text({FieldKind::BalanceCode, k});
        balance.Value[1] = DecimalReading(fields.Text({FieldKind::BalancePeriod, k}));
    }
}

void ProtocolToWindow(const T_GK_OKM_Command& record, WindowFields& fields) {
    // Hexadecimal digits stay in place and any other character becomes "0", padded or cut to the
    // rule's width.
    const auto hex = [](std::size_t, char c) { return HexDigits().Contains(c); };
    fields.SetText({FieldKind::Identifier},
                   PositionWise(record.At(Item::Identifier).Text[0], kIdentifierDigits, hex));
    for (int k = 1; k <= kKeyRowCount; ++k) {
        fields.SetText({FieldKind::KeyRow, k},
                       PositionWise(record.At(Item::ChannelKey, k).Text[0], kKeyRowDigits, hex));
    }
    const config::TCommand& periods = record.At(Item::DutyPeriods);
    const config::TCommand& answer = record.At(Item::AnswerWait);
    fields.SetText({FieldKind::Period, 1}, Decimal(periods.Value[0]));
    fields.SetText({FieldKind::Period, 2}, Decimal(periods.Value[1]));
    fields.SetText({FieldKind::AnswerWait}, Decimal(answer.Value[0]));
    fields.SetText({FieldKind::NoAnswerCount}, Decimal(answer.Value[1]));
}

void ProtocolToRecord(const WindowFields& fields, T_GK_OKM_Command& record) {
    // The record keeps the bare form that the field's rule gives with false, not the displayed
    // text.
    record.At(Item::Identifier).Text[0] =
        Bare(fields.Text({FieldKind::Identifier}), FieldKind::Identifier);
    for (int k = 1; k <= kKeyRowCount; ++k) {
        record.At(Item::ChannelKey, k).Text[0] =
            Bare(fields.Text({FieldKind::KeyRow, k}), FieldKind::KeyRow);
    }
    config::TCommand& periods = record.At(Item::DutyPeriods);
    config::TCommand& answer = record.At(Item::AnswerWait);
    periods.Value[0] = DecimalReading(fields.Text({FieldKind::Period, 1}));
    periods.Value[1] = DecimalReading(fields.Text({FieldKind::Period, 2}));
    answer.Value[0] = DecimalReading(fields.Text({FieldKind::AnswerWait}));
    answer.Value[1] = DecimalReading(fields.Text({FieldKind::NoAnswerCount}));
}

void GprsToWindow(const T_GK_OKM_Command& record, WindowFields& fields) {
    fields.SetGprsActive(record.At(Item::GprsActive).Value[0] > 0);
    for (int k = 1; k <= kSimCount; ++k) {
        std::string apn = record.At(Item::Apn, k).Text[0];
        // Commas in a stored APN show as points.
        std::replace(apn.begin(), apn.end(), ',', '.');
        fields.SetText({FieldKind::Apn, k}, apn);
        fields.SetText({FieldKind::Login, k}, record.At(Item::Login, k).Text[0]);
        fields.SetText({FieldKind::Password, k}, record.At(Item::Password, k).Text[0]);
    }
    // Points at 4, 8 and 12 (1-based); digits elsewhere, taken position by position.
    const auto addressDigit = [](std::size_t i, char c) { return (i + 1) % 4 != 0 && IsDigit(c); };
    for (int k = 1; k <= kServerCount; ++k) {
        const config::TCommand& server = record.At(Item::Server, k);
        std::string address = PositionWise(server.Text[0], kAddressLength, addressDigit);
        for (std::size_t dot = 3; dot < kAddressLength; dot += 4) address[dot] = '.';
        fields.SetText({FieldKind::ServerAddress, k}, address);
        fields.SetText({FieldKind::ServerPort, k}, Decimal(server.Value[1]));
    }
}

void GprsToRecord(const WindowFields& fields, T_GK_OKM_Command& record) {
    // The record's own flag decides, not the window's box. With GprsActive at zero or below, none
    // of the APN, login, password or server slots is written, and the flag itself is never written
    // here.
    if (record.At(Item::GprsActive).Value[0] <= 0) return;
    for (int k = 1; k <= kSimCount; ++k) {
        record.At(Item::Apn, k).Text[0] = fields.Text({FieldKind::Apn, k});
        record.At(Item::Login, k).Text[0] = fields.Text({FieldKind::Login, k});
        record.At(Item::Password, k).Text[0] = fields.Text({FieldKind::Password, k});
    }
    for (int k = 1; k <= kServerCount; ++k) {
        config::TCommand& server = record.At(Item::Server, k);
        // The address goes back as the field's normalised text, not position by position as it
        // came out.
        server.Text[0] =
            Normalised(FieldKind::ServerAddress, fields.Text({FieldKind::ServerAddress, k}));
        server.Value[1] = DecimalReading(fields.Text({FieldKind::ServerPort, k}));
    }
}

// Each case returns the void call directly; a Page value outside the three leaves both the fields
// and the record untouched.
void PageToWindow(Page page, const T_GK_OKM_Command& record, WindowFields& fields) {
    switch (page) {
        case Page::General:
            return GeneralToWindow(record, fields);
        case Page::Protocol:
            return ProtocolToWindow(record, fields);
        case Page::Gprs:
            return GprsToWindow(record, fields);
    }
}

void PageToRecord(Page page, const WindowFields& fields, T_GK_OKM_Command& record) {
    switch (page) {
        case Page::General:
            return GeneralToRecord(fields, record);
        case Page::Protocol:
            return ProtocolToRecord(fields, record);
        case Page::Gprs:
            return GprsToRecord(fields, record);
    }
}

void RecordToWindow(const T_GK_OKM_Command& record, WindowFields& fields) {
    ProtocolToWindow(record, fields);
    GprsToWindow(record, fields);
    GeneralToWindow(record, fields);
}

void WindowToRecord(const WindowFields& fields, T_GK_OKM_Command& record) {
    ProtocolToRecord(fields, record);
    // GprsToRecord still depends on the record's GPRS flag here, so the GPRS slots of an inactive
    // record keep their stored values through a full transfer.
    GprsToRecord(fields, record);
    GeneralToRecord(fields, record);
}

void ThroughWindow(T_GK_OKM_Command& record) {
    // Validation runs first so the trip starts from a validated record. The fresh FieldTexts
    // starts from initial texts, and every field the transfers touch is replaced from the record
    // before being read back, so the record ends with normalised and reshaped texts.
    ValidateAll(record);
    FieldTexts fields;
    RecordToWindow(record, fields);
    WindowToRecord(fields, record);
}

}  // namespace tkx::edit
