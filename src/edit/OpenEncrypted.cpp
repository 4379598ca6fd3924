/*
 * Turns a typed key into the key that deciphers a configuration file, and drives the key dialog
 * until the file is deciphered, the dialog is refused or the file has a wrong signature or size.
 * OpenEncryptedFile checks the key with IsBlankKey and asks through KeyPrompt when needed. It then
 * deciphers with PrepareKey's result, loads the text into the lexer and acts on the decipher code.
 * DecipherMessage supplies the error window for the two codes that end the attempt.
 */
#include "edit/OpenEncrypted.h"

#include <algorithm>

#include "config/Decipher.h"

namespace tkx::edit {
namespace {

constexpr std::size_t kPreparedKeySize = 32;

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

bool IsBlankKey(std::string_view typed) { return std::all_of(typed.begin(), typed.end(), IsBlank); }

std::optional<std::string> PrepareKey(std::string_view typed) {
    if (IsBlankKey(typed)) return std::nullopt;
    // Trailing blanks are cut first, then the key is appended to itself until it is long enough: a
    // 10-character key becomes 20, then 40 characters. The blank check above keeps back() from
    // running on an empty string.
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

bool OpenEncryptedFile(std::string_view fileBytes, std::string& key, KeyPrompt& prompt,
                       config::TLexPipe& lexer) {
    prompt.ShowWrongKeyNote(true);
    bool ok = true;
    bool again = true;
    while (again) {
        if (IsBlankKey(key)) ok = false;
        while (again && !ok) {
            if (prompt.LastEntered().empty()) prompt.ShowWrongKeyNote(false);
            if (prompt.Ask()) {
                key = prompt.LastEntered();
                ok = !IsBlankKey(key);
            } else {
                ok = false;
                again = false;
            }
        }
        if (!ok) break;
        // The dereference relies on ok: a key that reaches here is never blank, so PrepareKey
        // always yields a value.
        const config::DecipherResult result = config::DecipherBytes(fileBytes, *PrepareKey(key));
        lexer.Load(result.text);
        switch (result.code) {
            case config::DecipherCode::Ok:
                again = false;
                break;
            case config::DecipherCode::BadSignature:
            case config::DecipherCode::BadSize:
                prompt.ShowError(*DecipherMessage(result.code));
                ok = false;
                again = false;
                break;
            // ShortKey and BadCrc leave again true, so the loop asks for another key; only BadCrc
            // turns the wrong-key note on.
            case config::DecipherCode::ShortKey:
                ok = false;
                break;
            case config::DecipherCode::BadCrc:
                prompt.ShowWrongKeyNote(true);
                ok = false;
                break;
        }
    }
    // Each attempt loads its deciphered text, even a failed one, so clearing it here leaves an
    // empty text after any failure.
    if (!ok) lexer.Load({});
    return ok;
}

}  // namespace tkx::edit
