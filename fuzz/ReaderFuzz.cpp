// libFuzzer target: the configuration text reader over any bytes, then both writers over what it
// read. The compact text must read back as the full text does.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "config/ConfigReader.h"
#include "config/ConfigWriter.h"

using namespace tkx::config;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TLexPipe lexer;
    T_GK_OKM_Command read;
    ReadConfiguration(lexer, std::string(reinterpret_cast<const char*>(data), size), read);

    T_GK_OKM_Command full;
    T_GK_OKM_Command compact;
    ReadConfiguration(lexer, WriteText(read), full);
    ReadConfiguration(lexer, WriteCompactText(full), compact);
    if (!(compact == full)) std::abort();
    return 0;
}
