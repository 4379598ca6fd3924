// The constant parameter table: one row per configuration item, describing its command key,
// its numbered instances, the kinds of its values with their ranges and defaults, and the
// comment line written in front of it. Everything that needs an item's numbers reads them here.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tkx::config {

// Kinds of a first value.
enum ValueKind : std::uint8_t {
    KindNone = 0,
    KindNumber = 1,
    KindText = 2,
    KindKeyText = 3,
};

struct TParamImage {
    std::string_view Key;
    std::uint8_t Count;  // numbered instances; 0 = one unnumbered instance
    std::uint8_t Kind1;
    std::int32_t Min1;  // negative: no range check
    std::int32_t Def1;
    std::int32_t Max1;
    std::uint8_t Kind2;  // 0 none, 1 number written after a point
    std::int32_t Min2;
    std::int32_t Def2;
    std::int32_t Max2;
    std::string_view Comment;  // UTF-8 here; CommentLine() gives the written form
};

// Item numbers: the rows of the table, named after the record slots they fill.
enum class Item : std::uint8_t {
    Header = 0,
    FileRead,     // fe
    FileKey,      // ks
    SmsPassword,  // !!
    Phone,        // ph
    Balance,      // cb
    Encryption,   // ce
    GprsActive,   // sm
    Identifier,   // gi
    ChannelKey,   // gk
    Apn,          // ga
    Login,        // gl
    Password,     // gp
    DutyPeriods,  // gd
    AnswerWait,   // gt
    Server,       // gs
};

inline constexpr int kItemCount = 16;
inline constexpr std::size_t kCommentWidth = 45;

// clang-format off
inline constexpr std::array<TParamImage, kItemCount> ParamTable{{
    {"",   0, KindNone,    0,  0,   0, KindNone,    0,     0,   0, "; TKX40-GPRS ver1.1"},
    {"fe", 0, KindNone,    0,  0,   0, KindNone,    0,     0,   0, "; Команда разрешения чтения файла"},
    {"ks", 2, KindKeyText, 0,  0,   2, KindNone,    0,     0,   0, ";"},
    {"!!", 0, KindText,    0,  0,   0, KindNone,    0,     0,   0, "; пароль SMS-доступа"},
    {"ph", 2, KindText,    0,  0,   0, KindNone,    0,     0,   0, "; Номера телефонов прибора"},
    {"cb", 2, KindText,    0,  0,   0, KindNumber,  0,     0,  48, "; Параметры контроля баланса"},
    {"ce", 0, KindNumber,  0,  1,   1, KindNone,    0,     0,   0, "; Наличие шифрации в канале ОКМ"},
    {"sm", 0, KindNumber,  0,  1,   4, KindNone,    0,     0,   0, "; разрешения работы по GPRS"},
    {"gi", 0, KindText,    0,  0,   0, KindNone,    0,     0,   0, "; Идентификатор для GPRS"},
    {"gk", 4, KindText,    0,  0,   0, KindNone,    0,     0,   0, "; Ключ шифрации для GPRS"},
    {"ga", 2, KindText,    0,  0,   0, KindNone,    0,     0,   0, "; APN-серверы для GPRS"},
    {"gl", 2, KindText,    0,  0,   0, KindNone,    0,     0,   0, "; Логины для GPRS"},
    {"gp", 2, KindText,    0,  0,   0, KindNone,    0,     0,   0, "; Пароли для GPRS"},
    {"gd", 0, KindNumber, 10, 30, 900, KindNumber, 30,    90, 900, "; Периоды передачи дежурных режимов для GPRS"},
    {"gt", 0, KindNumber,  5,  5,  60, KindNumber,  1,     5,  99, "; Время ожидания и число неответов для GPRS"},
    {"gs", 3, KindText,    0,  0,   0, KindNumber, -1, 10001,   0, "; IP-адрес и порт пульта для GPRS"},
}};
// clang-format on

constexpr const TParamImage& Row(Item item) { return ParamTable[static_cast<int>(item)]; }

// Count and Kind1 as one word: Count in the low byte, Kind1 in the high byte.
constexpr std::uint16_t KindWord(const TParamImage& row) {
    return static_cast<std::uint16_t>(row.Kind1 << 8 | row.Count);
}

// Slots an item occupies in the record: its instances, or one for an unnumbered item.
constexpr int SlotCount(Item item) {
    return item == Item::Header ? 0 : (Row(item).Count == 0 ? 1 : Row(item).Count);
}

// The row's comment as written into the configuration text: Windows-1251, filled with spaces to
// 45 characters.
const std::string& CommentLine(Item item);

}  // namespace tkx::config
