// The configuration text lexer: a character source and the lexemes the reader works with.
#pragma once

#include <cstdint>
#include <string>

namespace tkx::config {

// The character source over a whole text, with a 1-based position.
class TLitPipe {
public:
    // A character with code 0 ends the text.
    void Load(std::string text);
    // The next character, or 0 at the end (the position does not move then).
    char GetChar();
    // One position back, not below 0.
    void Unget();

private:
    std::string text_;
    std::int32_t position_ = 0;  // 1-based; 0 when the text is empty
};

enum LexemeKind : std::uint8_t {
    LexLineEnd = 0,
    LexWord = 1,
    LexNumber = 2,
    LexPoint = 3,
    LexComma = 4,
    LexMinus = 5,
    LexEndOfText = 6,
};

struct TLexema {
    std::uint8_t Kind = LexLineEnd;
    std::string Text;
    std::int32_t Value = 0;
};

// Request modes: text mode reads values, any other mode reads keys and numbers.
enum LexMode : std::uint8_t {
    ModeNormal = 0,
    ModeText = 1,
};

class TLexPipe {
public:
    // Replaces the text; the next punctuation lexeme carries an empty text again.
    void Load(std::string text);
    const TLexema& Next(std::uint8_t mode);
    void PushBack() { pushedBack_ = true; }

private:
    bool TextMode() const { return mode_ == ModeText; }
    void DeliverKind(std::uint8_t kind);
    void DeliverWord();
    void ReadWord();
    void ReadNumber();
    void SkipComment();

    TLitPipe source_;
    TLexema current_;
    bool pushedBack_ = false;
    std::string buffer_;
    std::uint8_t mode_ = ModeNormal;
};

}  // namespace tkx::config
