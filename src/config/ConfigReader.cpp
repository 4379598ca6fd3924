#include "config/ConfigReader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

namespace tkx::config {
namespace {

constexpr char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Every key is two characters in lower case.
constexpr bool KeysAreTwoLowerCaseCharacters() {
    for (int row = 1; row < kItemCount; ++row) {
        const std::string_view key = ParamTable[row].Key;
        if (key.size() != 2) return false;
        for (char c : key) {
            if (c >= 'A' && c <= 'Z') return false;
        }
    }
    return true;
}
static_assert(KeysAreTwoLowerCaseCharacters());

constexpr std::uint16_t Pair(char first, char second) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(first) << 8 |
                                      static_cast<unsigned char>(second));
}

// The first row, in table order, whose key begins the text; the text's letters count in either
// case.
std::optional<Item> LookUpKey(std::string_view text) {
    static constexpr auto kKeys = [] {
        std::array<std::uint16_t, kItemCount> keys{};
        for (int row = 1; row < kItemCount; ++row) {
            keys[static_cast<std::size_t>(row)] =
                Pair(ParamTable[row].Key[0], ParamTable[row].Key[1]);
        }
        return keys;
    }();
    if (text.size() < 2) return std::nullopt;
    const std::uint16_t head = Pair(AsciiLower(text[0]), AsciiLower(text[1]));
    for (int row = 1; row < kItemCount; ++row) {
        if (kKeys[static_cast<std::size_t>(row)] == head) return static_cast<Item>(row);
    }
    return std::nullopt;
}

// The instance number written behind the key: 0 for an unnumbered item, nothing when the digits
// are missing or name an instance the item does not have.
std::optional<int> InstanceNumber(std::string_view text, Item item) {
    const TParamImage& row = Row(item);
    if (row.Count == 0) return 0;
    const std::string_view digits = text.substr(row.Key.size());
    if (digits.empty()) return std::nullopt;
    int value = 0;
    for (char c : digits) {
        if (!IsDigit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > row.Count) return std::nullopt;
    }
    if (value < 1) return std::nullopt;
    return value;
}

// Removes characters of code 32 and below from both ends.
std::string Trim(const std::string& text) {
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && blank(text[begin])) ++begin;
    while (end > begin && blank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// A text value is one word, and a word that runs into a blank ends with it: on a line the writer
// filled up to 45 characters, or before a line end. Those blanks are the line's, not the value's
// (a value made only of them is empty); a blank in front of the value stays.
std::string WithoutEndBlanks(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return std::string(text);
}

class Analyser {
public:
    explicit Analyser(TLexPipe& lexer) : lexer_(lexer) {}

    // Reads the value(s) of one entry into slot; false leaves the failing lexeme pushed back.
    bool ReadEntry(TCommand& slot, const TParamImage& row) {
        if (!ReadFirstValue(slot, row)) return false;
        return row.Kind2 != KindNumber || ReadSecondValue(slot);
    }

private:
    bool ExpectMinus() {
        if (lexer_.Next(ModeNormal).Kind == LexMinus) return true;
        lexer_.PushBack();
        return false;
    }

    bool ReadFirstValue(TCommand& slot, const TParamImage& row) {
        if (!ExpectMinus()) return false;
        switch (row.Kind1) {
            case KindNone:
            case KindText:
                return ReadText(slot);
            case KindNumber:
                return ReadNumber(slot);
            case KindKeyText:
                return ReadKeyText(slot);
            default:
                return false;
        }
    }

    bool ReadText(TCommand& slot) {
        const TLexema& lexeme = lexer_.Next(ModeText);
        switch (lexeme.Kind) {
            case LexWord:
                slot.Text[0] = WithoutEndBlanks(lexeme.Text);
                return true;
            case LexLineEnd:
                slot.Text[0].clear();
                return true;
            case LexPoint:
                lexer_.PushBack();
                slot.Text[0].clear();
                return true;
            default:
                lexer_.PushBack();
                return false;
        }
    }

    bool ReadNumber(TCommand& slot) {
        const TLexema& lexeme = lexer_.Next(ModeNormal);
        switch (lexeme.Kind) {
            case LexNumber:
                slot.Value[0] = lexeme.Value;
                return true;
            case LexLineEnd:
                slot.Value[0] = 0;
                return true;
            case LexPoint:
            case LexComma:
                lexer_.PushBack();
                slot.Value[0] = 0;
                return true;
            default:
                lexer_.PushBack();
                return false;
        }
    }

    // A key takes the rest of its line: words and points, without "$" and comments.
    bool ReadKeyText(TCommand& slot) {
        std::string collected;
        for (;;) {
            const TLexema& lexeme = lexer_.Next(ModeText);
            switch (lexeme.Kind) {
                case LexLineEnd:
                    slot.Text[0] = Trim(collected);
                    return true;
                case LexEndOfText:
                    lexer_.PushBack();
                    return false;
                case LexWord:
                    collected += lexeme.Text;
                    break;
                case LexPoint:
                    collected += '.';
                    break;
                default:
                    break;
            }
        }
    }

    bool ReadSecondValue(TCommand& slot) {
        const TLexema& lexeme = lexer_.Next(ModeNormal);
        if (lexeme.Kind == LexLineEnd) {
            slot.Value[1] = 0;
            return true;
        }
        if (lexeme.Kind != LexPoint) {
            lexer_.PushBack();
            return false;
        }
        const TLexema& number = lexer_.Next(ModeNormal);
        if (number.Kind == LexNumber) {
            slot.Value[1] = number.Value;
            return true;
        }
        if (number.Kind == LexLineEnd) {
            slot.Value[1] = 0;
            return true;
        }
        lexer_.PushBack();
        return false;
    }

    TLexPipe& lexer_;
};

// Reads the text loaded into the lexer to its end. `slotOf(item, instance)` gives the slot an
// entry is stored into, or null for an entry that is only read past: every entry is read the same
// way whether it is kept or not.
template <class SlotOf>
void ReadEntries(TLexPipe& lexer, SlotOf slotOf) {
    Analyser analyser(lexer);
    TCommand passedOver;
    for (;;) {
        const TLexema& lexeme = lexer.Next(ModeNormal);
        if (lexeme.Kind == LexEndOfText) return;
        if (lexeme.Kind == LexLineEnd) continue;
        // A lexeme that made an entry fail comes here again and may start an entry of its own.
        const std::optional<Item> item = LookUpKey(lexeme.Text);
        if (!item) continue;
        const std::optional<int> instance = InstanceNumber(lexeme.Text, *item);
        if (!instance) continue;

        TCommand* slot = slotOf(*item, *instance);
        if (slot == nullptr) {
            analyser.ReadEntry(passedOver, Row(*item));
            continue;
        }
        // A fresh scratch slot for every entry, so that a number item stores empty texts rather
        // than the text of the entry read before it.
        TCommand scratch;
        scratch.Index = *instance;
        scratch.Bind(*item);
        if (!analyser.ReadEntry(scratch, Row(*item))) continue;
        ApplyRangeRule(scratch);
        *slot = std::move(scratch);
    }
}

}  // namespace

void Parse(TLexPipe& lexer, T_GK_OKM_Command& record) {
    ReadEntries(lexer, [&record](Item item, int instance) { return record.Find(item, instance); });
}

namespace {

// The identifier text of the last identifier entry read; nothing when there was none.
std::optional<std::string> LastIdentifierEntry(TLexPipe& lexer) {
    TCommand identifier;  // bound only once an entry was stored into it
    ReadEntries(lexer, [&identifier](Item item, int) {
        return item == Item::Identifier ? &identifier : nullptr;
    });
    if (identifier.Command == 0) return std::nullopt;
    return identifier.Text[0];
}

}  // namespace

std::string ParseIdentifier(TLexPipe& lexer) { return LastIdentifierEntry(lexer).value_or(""); }

namespace {

// Where "gi", in any letter case, next stands in the text from `from` on: only a lexeme whose text
// starts so can begin an identifier entry.
std::size_t FindIdentifierKey(std::string_view text, std::size_t from) {
    const char* const start = text.data();  // the text ends with a character of code 0
    while (from < text.size()) {
        from += std::strcspn(start + from, "gG");
        if (from >= text.size()) break;
        if (AsciiLower(text[from + 1]) == 'i') return from;
        ++from;
    }
    return std::string_view::npos;
}

// Where the line holding `position` starts, and the line before the one starting at `lineStart`.
std::size_t LineStart(std::string_view text, std::size_t position) {
    const std::size_t feed =
        position == 0 ? std::string_view::npos : text.rfind('\n', position - 1);
    return feed == std::string_view::npos ? 0 : feed + 1;
}

// A line start from which the text reads the same whatever came before: the text's start, or a
// line after a carriage return and line feed that starts with a word or a number. Such a line feed
// is always the first character of a lexeme of its own, a line end, and every entry is over by
// then: the reading is back in its main loop, with nothing pushed back. A word or a number
// replaces the text that punctuation lexemes carry over from the line before.
bool ReadsAlikeFrom(std::string_view text, std::size_t lineStart) {
    if (lineStart == 0) return true;
    if (lineStart < 2 || text[lineStart - 2] != '\r' || lineStart >= text.size()) return false;
    return std::string_view(" -,.$;\r\n").find(text[lineStart]) == std::string_view::npos;
}

}  // namespace

// Only the pieces of the text between such line starts that hold "gi" are read, in order.
std::string ReadIdentifier(TLexPipe& lexer, std::string text) {
    text.resize(std::strlen(text.c_str()));
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        lexer.Load(std::move(text));
        return ParseIdentifier(lexer);
    }
    const std::string_view whole(text);
    std::string identifier;
    std::size_t readUpTo = 0;
    for (std::size_t key = FindIdentifierKey(whole, 0); key != std::string_view::npos;
         key = FindIdentifierKey(whole, std::max(key + 1, readUpTo))) {
        std::size_t start = LineStart(whole, key);
        while (!ReadsAlikeFrom(whole, start)) start = LineStart(whole, start - 1);
        std::size_t end = key;
        do {
            const std::size_t feed = whole.find('\n', end);
            end = feed == std::string_view::npos ? whole.size() : feed + 1;
        } while (end < whole.size() && !ReadsAlikeFrom(whole, end));
        lexer.Load(std::string(whole.substr(start, end - start)));
        // A piece without a well-formed identifier entry leaves the one read before.
        if (std::optional<std::string> found = LastIdentifierEntry(lexer)) {
            identifier = std::move(*found);
        }
        readUpTo = end;
    }
    return identifier;
}

void ReadConfiguration(TLexPipe& lexer, std::string text, T_GK_OKM_Command& record) {
    lexer.Load(std::move(text));
    record.ResetToDefaults();
    Parse(lexer, record);
}

}  // namespace tkx::config
