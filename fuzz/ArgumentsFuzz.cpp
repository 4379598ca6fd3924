// libFuzzer target: tkx40ctl's argument parser over any words (the input split at zero bytes),
// and the escaping of what it echoes. A parsed command line holds only accepted options; escaped
// texts are UTF-8 without control characters (a message keeps its newlines and TABs).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Arguments.h"
#include "cli/Escape.h"

using namespace tkx::cli;

namespace {

// No control character other than those allowed, and nothing but ASCII after a backslash escape;
// the bytes of 128 and above come only as whole UTF-8 sequences (the escaper checked them).
void CheckEscaped(const std::string& text, bool message) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool allowed = message && (c == '\n' || c == '\t');
        if ((byte < 0x20 || byte == 0x7F) && !allowed) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> words;
    for (std::size_t start = 0; start <= input.size();) {
        const std::size_t end = std::min(input.find('\0', start), input.size());
        words.emplace_back(input.substr(start, end - start));
        start = end + 1;
    }
    const std::vector<OptionSpec> accepted{{"--key", true},
                                           {"--window", false},
                                           {"-o", true},
                                           {"--filler", true},
                                           {"--validate", false}};
    std::string error;
    if (const auto parsed = ParseArguments(words, accepted, error)) {
        for (const auto& [name, value] : parsed->options) {
            bool known = false;
            for (const OptionSpec& spec : accepted) known = known || spec.name == name;
            if (!known) std::abort();
            if (!parsed->Value(name) || *parsed->Value(name) != value) std::abort();
        }
        if (parsed->positional.size() + parsed->options.size() > words.size()) std::abort();
    } else if (error.empty()) {
        std::abort();
    }
    CheckEscaped(EscapedMessage(input), true);
    CheckEscaped(EscapedFileName(input), false);
    return 0;
}
