#include "config/Lexer.h"

#include <cstring>
#include <limits>

namespace tkx::config {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool EndsLine(char c) { return c == '\0' || c == '\r' || c == '\n' || c == '$'; }

}  // namespace

void TLitPipe::Load(std::string text) {
    text.resize(std::strlen(text.c_str()));
    // Positions are 32-bit: a text beyond that ends there.
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        text.resize(std::numeric_limits<std::int32_t>::max());
    }
    text_ = std::move(text);
    position_ = text_.empty() ? 0 : 1;
}

char TLitPipe::GetChar() {
    if (position_ <= 0 || position_ > static_cast<std::int32_t>(text_.size())) return '\0';
    return text_[position_++ - 1];
}

void TLitPipe::Unget() {
    if (position_ > 0) --position_;
}

void TLexPipe::Load(std::string text) {
    source_.Load(std::move(text));
    current_ = {};
}

// Punctuation, line ends and the end of text keep the text and value of the lexeme before them.
void TLexPipe::DeliverKind(std::uint8_t kind) { current_.Kind = kind; }

void TLexPipe::DeliverWord() { current_ = {LexWord, buffer_, 0}; }

const TLexema& TLexPipe::Next(std::uint8_t mode) {
    if (pushedBack_) {
        pushedBack_ = false;
        return current_;
    }
    mode_ = mode;
    buffer_.clear();
    for (;;) {
        const char c = source_.GetChar();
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
                if (!TextMode()) continue;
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
                    buffer_ = c;
                    ReadNumber();
                    return current_;
                }
                break;
        }
        buffer_ = c;
        ReadWord();
        return current_;
    }
}

void TLexPipe::SkipComment() {
    for (;;) {
        const char c = source_.GetChar();
        if (EndsLine(c)) return;
    }
}

void TLexPipe::ReadWord() {
    for (;;) {
        const char c = source_.GetChar();
        if (EndsLine(c)) break;
        if (c == ' ') {
            buffer_ += c;
            break;
        }
        if ((c == ',' || c == '-') && !TextMode()) {
            source_.Unget();
            break;
        }
        if (c == '.' || c == ';') {
            source_.Unget();
            break;
        }
        buffer_ += c;
    }
    DeliverWord();
}

void TLexPipe::ReadNumber() {
    constexpr std::size_t kMaxDigits = 5;
    for (;;) {
        const char c = source_.GetChar();
        if (IsDigit(c)) {
            buffer_ += c;
            if (buffer_.size() > kMaxDigits) {
                ReadWord();
                return;
            }
            continue;
        }
        if (!(EndsLine(c) || c == ' ')) source_.Unget();
        break;
    }
    current_ = {LexNumber, buffer_, std::stoi(buffer_)};
}

}  // namespace tkx::config
