// libFuzzer target: the file-name mask over any settings and identifier. The name is always a
// plain file name (no "/", no zero byte) that ends in ".ini".
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "edit/FileNameMask.h"

using namespace tkx::edit;

namespace {

// The next field of the input: the bytes up to a zero byte.
std::string Take(std::string_view& input) {
    const std::size_t end = input.find('\0');
    const std::string field(input.substr(0, end));
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    return field;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    TParamWork mask;
    for (MaskElement& element : mask.elements) {
        element = static_cast<MaskElement>(input.empty() ? 0 : static_cast<std::uint8_t>(input[0]));
        if (!input.empty()) input.remove_prefix(1);
    }
    mask.prefix = Take(input);
    mask.delimiter1 = Take(input);
    mask.delimiter2 = Take(input);
    mask.postfix = Take(input);
    const std::string identifier = Take(input);

    const std::string name = ComposeFileName(mask, identifier);
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".ini") != 0) std::abort();
    if (name.find('/') != std::string::npos || name.find('\0') != std::string::npos) std::abort();
    return 0;
}
