// The fields of the main window's pages, named independently of any widget, so that the rules
// behind the window can say which field they mean.
#pragma once

namespace tkx::edit {

enum class Page {
    General,   // "Общие"
    Protocol,  // "Протокол связи"
    Gprs,      // "GPRS"
};

enum class FieldKind {
    SmsPassword,
    ConfigurationKey,
    OldKey,
    Phone,
    BalanceCode,
    BalancePeriod,
    Identifier,
    KeyRow,
    Period,  // instance 1: duty messages of type 1, 2: of type 2
    AnswerWait,
    NoAnswerCount,
    GprsActivity,
    Apn,
    Login,
    Password,
    ServerAddress,
    ServerPort,
};

inline constexpr int kFieldKindCount = static_cast<int>(FieldKind::ServerPort) + 1;

// A field and, for the numbered kinds, which of them (1-based; 1 for the single ones).
struct FieldRef {
    FieldKind kind;
    int instance = 1;
    bool operator==(const FieldRef&) const = default;
};

}  // namespace tkx::edit
