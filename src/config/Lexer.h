// The configuration text lexer: a character source and the lexemes the reader works with.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tkx::config {

enum LexemeKind : std::uint8_t {
    LexLineEnd = 0,
    LexWord = 1,
    LexNumber = 2,
    LexPoint = 3,
    LexComma = 4,
    LexMinus = 5,
    LexEndOfText = 6,
};

// A lexeme's text is a piece of the loaded text, valid until the next Load.
struct TLexema {
    std::uint8_t Kind = LexLineEnd;
    std::string_view Text;
    std::int32_t Value = 0;
};

// Request modes: text mode reads values, any other mode reads keys and numbers.
enum LexMode : std::uint8_t {
    ModeNormal = 0,
    ModeText = 1,
};

// The lexer over a whole text, read character by character with a 1-based position; a character
// with code 0 ends the text.
class TLexPipe {
public:
    // Replaces the text; the next punctuation lexeme carries an empty text again.
    void Load(std::string text);
    const TLexema& Next(std::uint8_t mode);
    void PushBack() { pushedBack_ = true; }

private:
    bool TextMode() const { return mode_ == ModeText; }
    // The next character, or 0 at the end (the position does not move then).
    char GetChar() {
        const char c = text_[position_];
        if (c != '\0') ++position_;
        return c;
    }
    // One position back.
    void Unget() { --position_; }
    void DeliverKind(std::uint8_t kind) { current_.Kind = kind; }
    void ReadWord(std::size_t start);
    void ReadNumber(std::size_t start);
    void SkipComment();

    std::string text_;          // without a character of code 0; its end reads as one
    std::size_t position_ = 0;  // of the next character, 0-based
    TLexema current_;
    bool pushedBack_ = false;
    std::uint8_t mode_ = ModeNormal;
};

}  // namespace tkx::config
