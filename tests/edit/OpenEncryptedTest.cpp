/*
 * Tests opening an encrypted configuration file. PrepareKey turns a typed key into the key used
 * for deciphering, and IsBlankKey tells whether a typed key counts as none. OpenEncryptedFile
 * tries the current key, then asks through a KeyPrompt until a key works or the user refuses. It
 * shows a wrong-key note after a failed key and reports errors with DecipherMessage texts.
 * FillInFileKey and ListIdentifier are tested here as well, the latter against the masked-field
 * rule.
 */
#include "edit/OpenEncrypted.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>

#include "config/Encipher.h"
#include "edit/CharSet.h"
#include "edit/FormatField.h"
#include "edit/ListIdentifier.h"
#include "support/Fixtures.h"

namespace tkx::edit {
namespace {

TEST(OpenEncrypted, KeyPreparation) {
    struct Case {
        std::string typed;
        std::optional<std::string> prepared;
    };
    const std::string k32 = "0123456789abcdefghijklmnopqrstuv";
    // Trailing whitespace and control characters are dropped and leading ones kept. The key is
    // then doubled until it reaches 32 characters: "12345" grows 5, 10, 20, 40. A key of 33 stays
    // as it is, and nothing left after trimming means no key.
    for (const Case& c : std::vector<Case>{
             {"ABCDEFGH", "ABCDEFGHABCDEFGHABCDEFGHABCDEFGH"},
             {"ABCDEFGHABCDEFGHABCDEFGHABCDEFGH", "ABCDEFGHABCDEFGHABCDEFGHABCDEFGH"},
             {"ABCDEFGH \t\r\n", "ABCDEFGHABCDEFGHABCDEFGHABCDEFGH"},
             {" key", " key key key key key key key key"},
             {"12345", "1234512345123451234512345123451234512345"},  // doubled past 32
             {"x", std::string(32, 'x')},
             {k32 + "Z", k32 + "Z"},
             {"", std::nullopt},
             {" \t\x01 ", std::nullopt},
         }) {
        EXPECT_EQ(PrepareKey(c.typed), c.prepared) << testing::PrintToString(c.typed);
        EXPECT_EQ(IsBlankKey(c.typed), !c.prepared.has_value());
    }
}

TEST(OpenEncrypted, AFileWithoutItsOwnKeyTakesTheTypedOne) {
    config::T_GK_OKM_Command record = test::ResetAllBound();
    // Slots 1 and 2 take the typed key as given, trailing space included.
    FillInFileKey(record, "typed ");
    EXPECT_EQ(record.At(config::Item::FileKey, 1).Text[0], "typed ");
    EXPECT_EQ(record.At(config::Item::FileKey, 2).Text[0], "typed ");

    // Once slot 1 has its own text, neither slot is filled in, and slot 2 stays empty.
    record.At(config::Item::FileKey, 1).Text[0] = "own";
    record.At(config::Item::FileKey, 2).Text[0] = "";
    FillInFileKey(record, "typed");
    EXPECT_EQ(record.At(config::Item::FileKey, 1).Text[0], "own");
    EXPECT_EQ(record.At(config::Item::FileKey, 2).Text[0], "");
}

// Only BadSize and BadSignature have a message; BadCrc and Ok give an empty optional.
TEST(OpenEncrypted, MessagesOnlyForSignatureAndSize) {
    EXPECT_EQ(DecipherMessage(config::DecipherCode::BadSize)->error,
              "Ошибка размера файла конфигурации - файл не верный");
    EXPECT_EQ(DecipherMessage(config::DecipherCode::BadSignature)->recommendation,
              "Проверьте источник файла");
    EXPECT_FALSE(DecipherMessage(config::DecipherCode::BadCrc));
    EXPECT_FALSE(DecipherMessage(config::DecipherCode::Ok));
}

// The key dialog as a script: each answer is a key typed and accepted, or nothing for a refusal.
class ScriptedPrompt : public KeyPrompt {
public:
    explicit ScriptedPrompt(std::deque<std::optional<std::string>> answers, std::string last = {})
        : answers_(std::move(answers)), last_(std::move(last)) {}

    const std::string& LastEntered() const override { return last_; }
    void ShowWrongKeyNote(bool shown) override { note_ = shown; }
    // Records whether the note was showing at each question. An empty script counts as a refusal,
    // and an accepted answer becomes the last entered key.
    bool Ask() override {
        notesAtAsk.push_back(note_);
        if (answers_.empty()) return false;
        const std::optional<std::string> answer = answers_.front();
        answers_.pop_front();
        if (answer) last_ = *answer;
        return answer.has_value();
    }
    void ShowError(const OpenMessage& message) override { errors.push_back(message.error); }

    std::vector<bool> notesAtAsk;  // whether the wrong-key note showed, per showing
    std::vector<std::string> errors;

private:
    std::deque<std::optional<std::string>> answers_;
    std::string last_;
    bool note_ = false;
};

class OpenEncryptedFileTest : public testing::Test {
protected:
    void SetUp() override {
        // Seals a small configuration with the prepared key "right". A failed seal stops the test,
        // because every case opens this file.
        const auto sealed =
            config::Encipher("gi=0123456789AB\r\n", *PrepareKey("right"), "0123456789AB");
        ASSERT_EQ(sealed.code, config::EncipherCode::Ok);
        file_ = sealed.file;
    }
    std::string file_;
    // Not produced by Encipher, so deciphering it reports a bad signature.
    const std::string foreign_ = "not an encrypted file at all, long enough";
    config::TLexPipe lexer_;
};

TEST_F(OpenEncryptedFileTest, RetriesUntilTheRightKeyOrARefusal) {
    using Answers = std::deque<std::optional<std::string>>;
    struct Case {
        std::string key, lastEntered;
        Answers answers;
        bool opened;
        std::vector<bool> notesAtAsk;
    };
    // In the first case, an empty key asks without the note, "wrong" fails and the question
    // returns with the note, and "right" opens the file. Blank answers are never tried, so the
    // note stays off.
    for (const Case& c : std::vector<Case>{
             // The first opening: no note; a wrong key brings the note.
             {"", "", Answers{"wrong", "right"}, true, {false, true}},
             // The last key opens the file without a question.
             {"right", "right", Answers{}, true, {}},
             // The last key fails: asked with the note; a refusal ends the opening.
             {"wrong", "wrong", Answers{std::nullopt}, false, {true}},
             // A blank key is no key: asked again.
             {"", "", Answers{"   ", "", "right"}, true, {false, false, false}},
             {"", "", Answers{std::nullopt}, false, {false}},
         }) {
        ScriptedPrompt prompt(c.answers, c.lastEntered);
        std::string key = c.key;
        // The key is passed by reference and ends as the key that opened the file.
        EXPECT_EQ(OpenEncryptedFile(file_, key, prompt, lexer_), c.opened) << c.key;
        EXPECT_EQ(prompt.notesAtAsk, c.notesAtAsk) << c.key;
        EXPECT_TRUE(prompt.errors.empty());
        if (c.opened) {
            EXPECT_EQ(key, "right");
        }
    }
}

TEST_F(OpenEncryptedFileTest, AForeignFileEndsWithTheErrorWindow) {
    ScriptedPrompt prompt({}, "right");
    std::string key = "right";
    // A bad signature is final: no question is asked, and exactly one error is shown.
    EXPECT_FALSE(OpenEncryptedFile(foreign_, key, prompt, lexer_));
    EXPECT_TRUE(prompt.notesAtAsk.empty());
    ASSERT_EQ(prompt.errors.size(), 1u);
    EXPECT_EQ(prompt.errors[0], DecipherMessage(config::DecipherCode::BadSignature)->error);
}

// Non-hex bytes are ignored, the first twelve digits are kept, and the rest is padded with '0'
// into three groups of four.
TEST(ListIdentifier, HexDigitsInGroupsOfFour) {
    for (const auto& [text, shown] : std::vector<std::pair<std::string, std::string>>{
             {"0123456789AB", "0123-4567-89AB"},
             {"", "0000-0000-0000"},
             {"12ab", "12ab-0000-0000"},
             {"0123-4567-89AB-CDEF", "0123-4567-89AB"},
             {"\xff\x01zz", "0000-0000-0000"},
         }) {
        EXPECT_EQ(ListIdentifier(text), shown) << text;
    }
}

// The list writes the masked field's rule out; it gives what the rule gives, for any bytes.
TEST(ListIdentifier, AsTheMaskedFieldRuleGivesIt) {
    std::vector<std::string> texts{"", "0123456789ABCDEFabcdef", "-0-1-2-", "g\xc0 9\xff\x01a"};
    // The fixed seed makes the 500 random texts (0 to 29 bytes each) the same on every run.
    std::mt19937 random(3);
    for (int i = 0; i < 500; ++i) {
        std::string text(random() % 30, '\0');
        for (char& c : text) c = static_cast<char>(random() % 256);
        texts.push_back(std::move(text));
    }
    for (const std::string& text : texts) {
        std::string formatted = text;
        // This is the same rule as the identifier field's mask, grouped.
        FormatField(formatted, {HexDigits(), '-', '0', 4, 12}, true);
        EXPECT_EQ(ListIdentifier(text), formatted) << text;
    }
}

}  // namespace
}  // namespace tkx::edit
