// libFuzzer target: the identifier the configuration list reads, from an encrypted file's first
// 100 bytes and from a plain file's text. Whatever the bytes, the list shows "XXXX-XXXX-XXXX" in
// hexadecimal digits.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "config/ConfigReader.h"
#include "config/EncryptedFile.h"
#include "edit/ListIdentifier.h"

using namespace tkx;

namespace {

bool IsListForm(const std::string& text) {
    if (text.size() != 14) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool digit =
            (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
        if (i == 4 || i == 9 ? c != '-' : !digit) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string_view head = bytes.substr(0, config::kIdentifierReadLimit);
    if (!IsListForm(edit::ListIdentifier(config::IdentifierOf(head).value_or("")))) std::abort();

    config::TLexPipe lexer;
    config::T_GK_OKM_Command record;
    config::ReadConfiguration(lexer, std::string(bytes), record);
    if (!IsListForm(edit::ListIdentifier(record.At(config::Item::Identifier).Text[0]))) {
        std::abort();
    }
    return 0;
}
