#include "config/ConfigReader.h"

#include <optional>

namespace tkx::config {
namespace {

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The first row, in table order, whose key begins the text.
std::optional<Item> LookUpKey(const std::string& text) {
    std::string lower = text;
    for (char& c : lower) c = AsciiLower(c);
    for (int row = 1; row < kItemCount; ++row) {
        if (lower.starts_with(ParamTable[row].Key)) return static_cast<Item>(row);
    }
    return std::nullopt;
}

// The instance number written behind the key: 0 for an unnumbered item, nothing when the digits
// are missing or name an instance the item does not have.
std::optional<int> InstanceNumber(const std::string& text, Item item) {
    const TParamImage& row = Row(item);
    if (row.Count == 0) return 0;
    const std::string digits = text.substr(row.Key.size());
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
std::string WithoutEndBlanks(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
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

}  // namespace

void Parse(TLexPipe& lexer, T_GK_OKM_Command& record) {
    Analyser analyser(lexer);
    for (;;) {
        const TLexema& lexeme = lexer.Next(ModeNormal);
        if (lexeme.Kind == LexEndOfText) return;
        if (lexeme.Kind == LexLineEnd) continue;
        // A lexeme that made an entry fail comes here again and may start an entry of its own.
        const std::optional<Item> item = LookUpKey(lexeme.Text);
        if (!item) continue;
        const std::optional<int> instance = InstanceNumber(lexeme.Text, *item);
        if (!instance) continue;

        // A fresh scratch slot for every entry, so that a number item stores empty texts rather
        // than the text of the entry read before it.
        TCommand scratch;
        scratch.Index = *instance;
        scratch.Bind(*item);
        if (!analyser.ReadEntry(scratch, Row(*item))) continue;
        ApplyRangeRule(scratch);
        *record.Find(*item, *instance) = scratch;
    }
}

void ReadConfiguration(TLexPipe& lexer, std::string text, T_GK_OKM_Command& record) {
    lexer.Load(std::move(text));
    record.ResetToDefaults();
    Parse(lexer, record);
}

}  // namespace tkx::config
