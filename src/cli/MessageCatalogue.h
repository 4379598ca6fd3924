// A compiled message catalogue (GNU gettext's .mo format), read by the program itself where the
// C library has no gettext (Windows). Only what tkx40ctl asks of it: messages without context,
// the singular of any with plural forms.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace tkx::cli {

class MessageCatalogue {
public:
    // The catalogue the bytes hold; an empty one (every message stays as it is) when they are not
    // a whole, sound catalogue: a damaged file never gives a wrong or cut message.
    static MessageCatalogue FromBytes(std::string_view bytes);

    // The translation of `original`; nullptr when the catalogue has none.
    const char* Find(std::string_view original) const;

    bool empty() const { return translations_.empty(); }

private:
    std::unordered_map<std::string, std::string> translations_;
};

}  // namespace tkx::cli
