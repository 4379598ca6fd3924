#include "edit/FileNameMask.h"

#include <filesystem>

namespace tkx::edit {
namespace {

std::string ElementText(const TParamWork& mask, int place, const std::string& identifier) {
    MaskElement kind = mask.elements[static_cast<std::size_t>(place)];
    if (static_cast<int>(kind) > static_cast<int>(MaskElement::Postfix)) {
        kind = DefaultElement(place);
    }
    switch (kind) {
        case MaskElement::Prefix:
            return mask.prefix;
        case MaskElement::Identifier:
            return identifier;
        case MaskElement::Postfix:
            return mask.postfix;
        case MaskElement::Empty:
            break;
    }
    return {};
}

// A text as it may stand in a file name: the mask fields refuse "/" when it is typed, and a value
// from the settings loses it here (and the system's own separator, "\\" on Windows), so that the
// name never leaves the save folder nor makes a folder of its own. A zero byte would end the name
// early; it goes too.
std::string WithinName(std::string text) {
    constexpr char kSystemSeparator = static_cast<char>(std::filesystem::path::preferred_separator);
    std::erase_if(text, [](char c) { return c == '/' || c == kSystemSeparator || c == '\0'; });
    return text;
}

}  // namespace

std::string ComposeFileName(const TParamWork& mask, const std::string& identifier) {
    const std::string* delimiterAfter[kMaskElements] = {&mask.delimiter1, &mask.delimiter2,
                                                        nullptr};
    std::string name;
    const std::string* pending = nullptr;
    for (int place = 0; place < kMaskElements; ++place) {
        const std::string text = WithinName(ElementText(mask, place, identifier));
        if (text.empty()) continue;
        if (pending) name += WithinName(*pending);
        name += text;
        pending = delimiterAfter[place];
    }
    return name + ".ini";
}

std::string ProposedFileName(const TParamWork& settings, const config::T_GK_OKM_Command& record) {
    if (!settings.maskMode) return "config.ini";
    return ComposeFileName(settings, record.At(config::Item::Identifier).Text[0]);
}

}  // namespace tkx::edit
