// The .mo layout: a magic number that also tells the byte order, a revision, the number of
// messages N, and the offsets of two tables of N (length, offset) pairs, one for the originals and
// one for their translations. Each string ends with a NUL that its length leaves out; a string
// with plural forms holds them one after another, separated by NULs; one with a context starts
// with it and an EOT (0x04). The entry with an empty original is the catalogue's header.
#include "cli/MessageCatalogue.h"

#include <cstdint>
#include <optional>

namespace tkx::cli {
namespace {

constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::uint32_t kSwappedMagic = 0xde120495;
constexpr char kContextEnd = '\x04';

class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    std::optional<std::uint32_t> Word(std::uint64_t at) const {
        if (at + 4 > bytes_.size()) return std::nullopt;
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const auto byte = static_cast<unsigned char>(bytes_[at + (bigEndian_ ? i : 3 - i)]);
            value = (value << 8) | byte;
        }
        return value;
    }

    bool ReadOrder() {
        const std::optional<std::uint32_t> magic = Word(0);
        if (magic == kSwappedMagic) bigEndian_ = true;
        return magic == kMagic || magic == kSwappedMagic;
    }

    // The string of entry `index` of the table at `table`, NUL included in the file.
    std::optional<std::string_view> String(std::uint32_t table, std::uint32_t index) const {
        const std::uint64_t entry = table + std::uint64_t{8} * index;
        const std::optional<std::uint32_t> length = Word(entry);
        const std::optional<std::uint32_t> offset = Word(entry + 4);
        if (!length || !offset) return std::nullopt;
        const std::uint64_t end = std::uint64_t{*offset} + *length;
        if (end >= bytes_.size() || bytes_[end] != '\0') return std::nullopt;
        return bytes_.substr(*offset, *length);
    }

private:
    std::string_view bytes_;
    bool bigEndian_ = false;
};

// The first of a string's plural forms (the whole string when it has one form).
std::string_view FirstForm(std::string_view text) { return text.substr(0, text.find('\0')); }

}  // namespace

MessageCatalogue MessageCatalogue::FromBytes(std::string_view bytes) {
    Reader reader(bytes);
    if (!reader.ReadOrder()) return {};
    const std::optional<std::uint32_t> revision = reader.Word(4);
    const std::optional<std::uint32_t> count = reader.Word(8);
    const std::optional<std::uint32_t> originals = reader.Word(12);
    const std::optional<std::uint32_t> translations = reader.Word(16);
    if (!revision || !count || !originals || !translations || (*revision >> 16) > 1) return {};
    // Each entry takes eight bytes of each table: a count the file cannot hold is damage.
    if (std::uint64_t{*count} * 16 > bytes.size()) return {};
    MessageCatalogue catalogue;
    for (std::uint32_t i = 0; i < *count; ++i) {
        const std::optional<std::string_view> original = reader.String(*originals, i);
        const std::optional<std::string_view> translation = reader.String(*translations, i);
        if (!original || !translation) return {};
        if (original->empty() || original->find(kContextEnd) != std::string_view::npos) continue;
        const std::string_view shown = FirstForm(*translation);
        if (shown.empty()) continue;
        catalogue.translations_.emplace(FirstForm(*original), shown);
    }
    return catalogue;
}

const char* MessageCatalogue::Find(std::string_view original) const {
    const auto found = translations_.find(std::string(original));
    return found != translations_.end() ? found->second.c_str() : nullptr;
}

}  // namespace tkx::cli
