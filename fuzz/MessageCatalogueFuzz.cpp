// libFuzzer target: the message catalogue reader over any bytes. It never reads outside them, and
// a message it finds is the whole of its translation's first form (no NUL inside).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "cli/MessageCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const tkx::cli::MessageCatalogue catalogue = tkx::cli::MessageCatalogue::FromBytes(input);
    for (const char* original : {"waiting for a device disk", "a", ""}) {
        const char* found = catalogue.Find(original);
        if (found != nullptr && (std::strlen(found) == 0 || std::strlen(found) > size)) {
            std::abort();
        }
    }
    return 0;
}
