// libFuzzer target: deciphering and the identifier of an encrypted file over any bytes, with the
// key the seed file was made with, so that mutations of it reach the check sum and the text.
#include <cstdint>
#include <string_view>

#include "config/ConfigReader.h"
#include "config/Decipher.h"
#include "config/EncryptedFile.h"

using namespace tkx::config;

namespace {

// The seed corpus file was made by: tkx40ctl encrypt sample.ini --key fuzzing-key -o sample.cry
constexpr std::string_view kKey = "fuzzing-keyfuzzing-keyfuzzing-keyfuzzing-key";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    IdentifierOf(bytes.substr(0, kIdentifierReadLimit));
    const DecipherResult result = DecipherBytes(bytes, kKey);
    if (result.code == DecipherCode::Ok) {
        TLexPipe lexer;
        T_GK_OKM_Command record;
        ReadConfiguration(lexer, result.text, record);
    }
    return 0;
}
