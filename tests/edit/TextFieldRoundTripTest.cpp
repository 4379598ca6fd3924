// The text fields against the configuration text: a value in a text field must come back into
// that field after field -> record -> configuration text -> record -> field, through the full
// text a save writes and the compact text an encrypted file carries. The characters that do not
// come back are derived here, character by character, and every field must refuse them.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "config/ConfigReader.h"
#include "config/ConfigWriter.h"
#include "edit/PageTransfer.h"
#include "edit/Validation.h"

namespace tkx::edit {
namespace {

bool IsTextField(const FieldSpec& spec) {
    return !spec.normalise && spec.kind != FieldKind::GprsActivity;
}

std::vector<FieldRef> TextFields() {
    std::vector<FieldRef> refs;
    for (const FieldSpec& spec : FieldTable()) {
        if (!IsTextField(spec)) continue;
        for (int k = 1; k <= spec.count; ++k) refs.push_back({spec.kind, k});
    }
    return refs;
}

bool IsKeyField(FieldKind kind) {
    return kind == FieldKind::ConfigurationKey || kind == FieldKind::OldKey;
}

// What the field holds after its text went out and was opened again, as the window opens a file:
// reset, read, the silent validation, every page filled.
FieldTexts RoundTrip(FieldRef field, const std::string& value, bool compact) {
    FieldTexts fields;
    fields.SetText(field, value);
    config::T_GK_OKM_Command record = {};
    record.ResetToDefaults();
    WindowToRecord(fields, record);
    const std::string text = compact ? config::WriteCompactText(record) : config::WriteText(record);
    config::T_GK_OKM_Command back;
    config::TLexPipe lexer;
    config::ReadConfiguration(lexer, text, back);
    ValidateAll(back);
    FieldTexts shown;
    RecordToWindow(back, shown);
    return shown;
}

// The value comes back into its field, and every other text field comes back as it was.
bool ComesBack(FieldRef field, const std::string& value) {
    static const FieldTexts untouched = RoundTrip({FieldKind::Login, 1}, "", false);
    for (const bool compact : {false, true}) {
        const FieldTexts shown = RoundTrip(field, value, compact);
        for (const FieldRef other : TextFields()) {
            const std::string expected = other == field ? value : untouched.Text(other);
            if (shown.Text(other) != expected) return false;
        }
    }
    return true;
}

// Whether the field takes the character, typed or pasted.
bool Takes(const FieldSpec& spec, char c) {
    if (spec.input) return c != kBackspace && spec.input->allowed.Contains(c);
    return !spec.refused.Contains(c);
}

// Two characters the field takes, to stand around the one tried.
std::string Neighbours(const FieldSpec& spec) {
    std::string found;
    for (char c : std::string("ab12")) {
        if (Takes(spec, c) && found.size() < 2) found += c;
    }
    return found;
}

bool IsControlCharacter(char c) {
    const auto code = static_cast<unsigned char>(c);
    return code < 0x20 || code == 0x7f;
}

TEST(TextFieldRoundTrip, FieldsRefuseExactlyTheCharactersThatDoNotComeBack) {
    for (const FieldRef field : TextFields()) {
        const FieldSpec& spec = SpecOf(field.kind);
        const std::string around = Neighbours(spec);
        ASSERT_EQ(around.size(), 2u);
        const char x = around[0];
        const char y = around[1];
        for (int code = 0; code < 256; ++code) {
            const char c = static_cast<char>(code);
            const std::string one(1, c);
            const bool inside = ComesBack(field, x + one + y);
            const bool everywhere = inside && ComesBack(field, one) && ComesBack(field, x + one) &&
                                    ComesBack(field, one + x);
            SCOPED_TRACE(testing::Message() << "field kind " << static_cast<int>(field.kind)
                                            << " instance " << field.instance << " code " << code);
            if (IsKeyField(field.kind) && c == ' ') {
                // A key's line is read to its end without the blanks at either end (so are the
                // keys typed into the key dialog): a blank inside a key comes back.
                EXPECT_TRUE(Takes(spec, c));
                EXPECT_TRUE(inside);
                EXPECT_FALSE(everywhere);
            } else if (spec.input) {
                // The field's own alphabet may be narrower than what comes back.
                EXPECT_TRUE(!Takes(spec, c) || everywhere);
            } else if (IsControlCharacter(c)) {
                // Those that would come back are refused all the same: the device's names and
                // logins never hold them, and nobody can type one.
                EXPECT_FALSE(Takes(spec, c));
            } else {
                EXPECT_EQ(Takes(spec, c), everywhere);
            }
        }
    }
}

TEST(TextFieldRoundTrip, AnyValueOfTakenCharactersComesBack) {
    std::mt19937 random(1212);
    for (const FieldRef field : TextFields()) {
        const FieldSpec& spec = SpecOf(field.kind);
        std::string alphabet;
        for (int code = 0; code < 256; ++code) {
            if (Takes(spec, static_cast<char>(code))) alphabet += static_cast<char>(code);
        }
        std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
        std::uniform_int_distribution<int> length(1, spec.input ? spec.input->limit : 60);
        for (int i = 0; i < 150; ++i) {
            std::string value;
            for (int n = length(random); n > 0; --n) value += alphabet[pick(random)];
            if (IsKeyField(field.kind)) {
                value.front() = 'K';  // no blank at either end of a key (see above)
                value.back() = 'k';
            }
            ASSERT_TRUE(ComesBack(field, value))
                << "field kind " << static_cast<int>(field.kind) << " instance " << field.instance
                << " value " << testing::PrintToString(value);
        }
    }
}

}  // namespace
}  // namespace tkx::edit
