#include "edit/OpenEncrypted.h"

#include <algorithm>

namespace tkx::edit {
namespace {

constexpr std::size_t kPreparedKeySize = 32;

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

bool IsBlankKey(std::string_view typed) { return std::all_of(typed.begin(), typed.end(), IsBlank); }

std::optional<std::string> PrepareKey(std::string_view typed) {
    if (IsBlankKey(typed)) return std::nullopt;
    std::string key(typed);
    while (IsBlank(key.back())) key.pop_back();
    while (key.size() < kPreparedKeySize) key += key;
    return key;
}

void FillInFileKey(config::T_GK_OKM_Command& record, const std::string& typed) {
    if (!record.At(config::Item::FileKey, 1).Text[0].empty()) return;
    record.At(config::Item::FileKey, 1).Text[0] = typed;
    record.At(config::Item::FileKey, 2).Text[0] = typed;
}

std::optional<OpenMessage> DecipherMessage(config::DecipherCode code) {
    switch (code) {
        case config::DecipherCode::BadSignature:
            return OpenMessage{
                "Ошибка контрольной сигнатуры файла конфигурации -\r\n"
                "файл не относится к Конвертору TKX40-GPRS \"Ормаск\"",
                "Проверьте источник файла"};
        case config::DecipherCode::BadSize:
            return OpenMessage{"Ошибка размера файла конфигурации - файл не верный",
                               "Проверьте источник файла"};
        default:
            return std::nullopt;
    }
}

}  // namespace tkx::edit
