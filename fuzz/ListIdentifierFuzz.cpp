// libFuzzer target: the identifier the configuration list reads, from an encrypted file's first
// 100 bytes and from a plain file's text. Whatever the bytes, the list shows "XXXX-XXXX-XXXX" in
// hexadecimal digits; the list's own read of a plain text (one scratch record kept over all
// inputs) gives what a fresh record gives, and its identifier form what the masked field's rule
// gives.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "config/ConfigReader.h"
#include "config/EncryptedFile.h"
#include "edit/CharSet.h"
#include "edit/FormatField.h"
#include "edit/ListIdentifier.h"
#include "platform/ConfigurationFolder.h"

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
    const std::string& identifier = record.At(config::Item::Identifier).Text[0];
    if (!IsListForm(edit::ListIdentifier(identifier))) std::abort();

    static platform::ScratchReader scratch;
    if (platform::PlainTextIdentifier(std::string(bytes), scratch) != identifier) std::abort();
    std::string formatted(bytes);
    edit::FormatField(formatted, {edit::HexDigits(), '-', '0', 4, 12}, true);
    if (edit::ListIdentifier(std::string(bytes)) != formatted) std::abort();
    return 0;
}
