#include "config/Lexer.h"

#include <cstring>
#include <limits>

namespace tkx::config {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool EndsLine(char c) { return c == '\0' || c == '\r' || c == '\n' || c == '$'; }

}  // namespace

void TLexPipe::Load(std::string text) {
    text.resize(std::strlen(text.c_str()));
    // Positions are 32-bit: a text beyond that ends there.
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        text.resize(std::numeric_limits<std::int32_t>::max());
    }
    text_ = std::move(text);
    position_ = 0;
    current_ = {};
}

// Punctuation, line ends and the end of text keep the text and value of the lexeme before them.
const TLexema& TLexPipe::Next(std::uint8_t mode) {
    if (pushedBack_) {
        pushedBack_ = false;
        return current_;
    }
    mode_ = mode;
    for (;;) {
        const std::size_t start = position_;
        const char c = GetChar();
        switch (c) {
            case '\0':
                DeliverKind(LexEndOfText);
                return current_;
            case '\r':
            case '\n':
                DeliverKind(LexLineEnd);
                return current_;
            case '$':
                continue;
            case ';':
                SkipComment();
                continue;
            case '.':
                DeliverKind(LexPoint);
                return current_;
            case ' ':
                if (!TextMode()) {
                    // A run of blanks, as the writer fills its lines with, in one step.
                    position_ += std::strspn(text_.c_str() + position_, " ");
                    continue;
                }
                break;
            case ',':
                if (!TextMode()) {
                    DeliverKind(LexComma);
                    return current_;
                }
                break;
            case '-':
                if (!TextMode()) {
                    DeliverKind(LexMinus);
                    return current_;
                }
                break;
            default:
                if (IsDigit(c) && !TextMode()) {
                    ReadNumber(start);
                    return current_;
                }
                break;
        }
        ReadWord(start);
        return current_;
    }
}

// Up to and with the line end; strcspn also stops at the end of the text.
void TLexPipe::SkipComment() {
    position_ += std::strcspn(text_.c_str() + position_, "\r\n$");
    GetChar();
}

// The word that started at `start` runs up to a line end (taken, not part of it), up to and with
// a blank, or up to a point or ";" (and, reading keys, a comma or minus), left for the next
// lexeme.
void TLexPipe::ReadWord(std::size_t start) {
    std::size_t end = position_;
    for (;;) {
        const char c = GetChar();
        if (EndsLine(c)) break;
        if (c == ' ') {
            end = position_;
            break;
        }
        if (((c == ',' || c == '-') && !TextMode()) || c == '.' || c == ';') {
            Unget();
            end = position_;
            break;
        }
        end = position_;
    }
    current_ = {LexWord, std::string_view(text_).substr(start, end - start), 0};
}

// A number is at most five digits; a longer run of digits reads as a word.
void TLexPipe::ReadNumber(std::size_t start) {
    constexpr std::size_t kMaxDigits = 5;
    std::int32_t value = text_[start] - '0';
    std::size_t end = position_;
    for (;;) {
        const char c = GetChar();
        if (IsDigit(c)) {
            end = position_;
            if (end - start > kMaxDigits) {
                ReadWord(start);
                return;
            }
            value = value * 10 + (c - '0');
            continue;
        }
        if (!(EndsLine(c) || c == ' ')) Unget();
        break;
    }
    current_ = {LexNumber, std::string_view(text_).substr(start, end - start), value};
}

}  // namespace tkx::config
