/*
 * Tests named access to the editor window's fields. NamedFields lists each named field with its
 * page, FieldRef and ValueShape, and FindNamedField looks a name up. SetValue checks a typed value
 * and writes it into FieldTexts, and ShownValue reads it back. RecordToWindow and StoreFields move
 * values between a T_GK_OKM_Command record and those texts. The tests check accepted and refused
 * values through a full store-and-reload round trip, that the names cover every field in
 * FieldTable, and that GPRS page fields are stored only while the GprsActive box is set.
 */
#include "edit/NamedFields.h"

#include <gtest/gtest.h>

#include <set>

#include "config/ConfigWriter.h"

namespace tkx::edit {
namespace {

// One row: a field name, the value typed into it, and what the window then shows.
struct ValueCase {
    const char* name;
    std::string typed;
    std::optional<std::string> shown;  // nothing: the field cannot take the value
};

void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name << " takes " << c.typed; }

class NamedValue : public testing::TestWithParam<ValueCase> {};

// The value goes into fresh fields, through the record and back, as it would after a save and a
// reopening; a refused value leaves the fields as they were.
TEST_P(NamedValue, ReadsAsTheWindowWouldShowIt) {
    const ValueCase& c = GetParam();
    const NamedField* field = FindNamedField(c.name);
    ASSERT_NE(field, nullptr);
    config::T_GK_OKM_Command record;
    // The record starts from defaults so RecordToWindow has a value for every field. The shown
    // value is kept to prove that a refused value changes nothing.
    record.ResetToDefaults();
    FieldTexts texts;
    RecordToWindow(record, texts);
    const std::string before = ShownValue(*field, texts);

    // SetValue must succeed exactly when the case expects a shown value.
    ASSERT_EQ(SetValue(*field, c.typed, texts), c.shown.has_value());
    if (!c.shown) {
        EXPECT_EQ(ShownValue(*field, texts), before);
        return;
    }
    EXPECT_EQ(ShownValue(*field, texts), *c.shown);
    // Storing into the record and loading fresh texts must give back the same shown value.
    StoreFields(texts, record);
    FieldTexts reopened;
    RecordToWindow(record, reopened);
    EXPECT_EQ(ShownValue(*field, reopened), *c.shown);
}

// Sixty-four hex digits, the four rows of eight bytes read by ChannelKeyRows. Letter case is kept
// as typed.
const std::string kKey64 = "00112233445566778899AABBCCDDEEFF0123456789abcdef0011223344556677";

INSTANTIATE_TEST_SUITE_P(
    Table, NamedValue,
    testing::Values(
        ValueCase{"SmsPassword", "Ab3", "Ab3"}, ValueCase{"SmsPassword", "123456", std::nullopt},
        ValueCase{"SmsPassword", "12-45", std::nullopt},
        ValueCase{"SmsPassword", "", std::nullopt},  // erasing leaves "0"s, never nothing
        ValueCase{"FileKey", "my key 1", "my key 1"}, ValueCase{"FileKey", "ключ", std::nullopt},
        ValueCase{"OldKey", "", ""}, ValueCase{"Phone[2]", "+79991234567", "+79991234567"},
        ValueCase{"Phone[1]", "8 999", std::nullopt}, ValueCase{"Phone[1]", "", ""},
        ValueCase{"Balance[1]", "*100#", "*100#"}, ValueCase{"BalancePeriod[2]", "5", "05"},
        ValueCase{"BalancePeriod[1]", "123", std::nullopt},
        ValueCase{"Identifier", "12ab34cd56ef", "12ab-34cd-56ef"},
        ValueCase{"Identifier", "12AB:34CD:56EF", "12AB-34CD-56EF"},
        ValueCase{"Identifier", "12AB-34CD-56E", std::nullopt},
        ValueCase{"Identifier", "12AB--34CD-56EF", std::nullopt},
        ValueCase{"ChannelKey", kKey64, kKey64},
        ValueCase{"ChannelKey",
                  "00-11-22-33-44-55-66-77 88:99:AA:BB:CC:DD:EE:FF 01 23 45 67 89 ab cd ef "
                  "0011223344556677",
                  kKey64},
        ValueCase{"ChannelKey", kKey64.substr(1), std::nullopt},
        ValueCase{"ChannelKey", kKey64 + "0", std::nullopt}, ValueCase{"DutyPeriod1", "7", "007"},
        ValueCase{"DutyPeriod2", "1234", std::nullopt}, ValueCase{"AnswerWait", "30", "30"},
        ValueCase{"NoAnswerCount", "x", std::nullopt}, ValueCase{"GprsActive", "0", "0"},
        ValueCase{"GprsActive", "yes", std::nullopt},
        ValueCase{"Apn[1]", "internet.mts.ru", "internet.mts.ru"},
        ValueCase{"Apn[2]", "a,b", std::nullopt}, ValueCase{"Login[1]", "mts", "mts"},
        ValueCase{"Password[2]", "p.w", std::nullopt},
        ValueCase{"Password[1]", "a b", std::nullopt},
        ValueCase{"Server[1]", "1.2.3.4:80", "001.002.003.004:00080"},
        ValueCase{"Server[3]", "192.168.1.10:10001", "192.168.001.010:10001"},
        ValueCase{"Server[2]", "1.2.3.4", std::nullopt},
        ValueCase{"Server[2]", "1.2.3:80", std::nullopt},
        ValueCase{"Server[2]", "1.2.3.4:123456", std::nullopt},
        ValueCase{"Server[2]", "1.2.3.4:", std::nullopt}));

// Each name must be unique, map back to its own entry through FindNamedField, and sit on the page
// its field kind's spec names.
TEST(NamedFields, NamesAreUniqueAndCoverEveryFieldOfTheWindow) {
    std::set<std::string_view> names;
    std::set<std::pair<int, int>> covered;
    for (const NamedField& field : NamedFields()) {
        EXPECT_TRUE(names.insert(field.name).second) << field.name;
        EXPECT_EQ(FindNamedField(field.name), &field);
        EXPECT_EQ(field.page, SpecOf(field.ref.kind).page) << field.name;
        // A Key-shaped field spans four consecutive instances (ChannelKey covers KeyRow 1 to 4),
        // and a Server-shaped field also covers the ServerPort with its instance.
        const int count = field.shape == ValueShape::Key ? 4 : 1;
        for (int k = 0; k < count; ++k) {
            covered.insert({static_cast<int>(field.ref.kind), field.ref.instance + k});
        }
        if (field.shape == ValueShape::Server) {
            covered.insert({static_cast<int>(FieldKind::ServerPort), field.ref.instance});
        }
    }
    // Instances are numbered from 1 up to spec.count, and each must be covered by some named
    // field.
    for (const FieldSpec& spec : FieldTable()) {
        for (int k = 1; k <= spec.count; ++k) {
            EXPECT_TRUE(covered.count({static_cast<int>(spec.kind), k}))
                << "field kind " << static_cast<int>(spec.kind) << " #" << k;
        }
    }
    EXPECT_EQ(NamedFieldOf({FieldKind::ServerPort, 2})->name, "Server[2]");
    EXPECT_EQ(NamedFieldOf({FieldKind::KeyRow, 3})->name, "ChannelKey");
    EXPECT_EQ(NamedFieldOf({FieldKind::Phone, 2})->name, "Phone[2]");
    // Lookup is case-sensitive, and an indexed name needs its index.
    EXPECT_EQ(FindNamedField("server[1]"), nullptr);
    EXPECT_EQ(FindNamedField("Server"), nullptr);
}

// A field of the "GPRS" page keeps the record's value while the box is unchecked, as in the
// window; switching the box on or off is what a click does.
TEST(NamedFields, GprsPageIsStoredOnlyWhileTheBoxIsChecked) {
    config::T_GK_OKM_Command record;
    record.ResetToDefaults();
    FieldTexts texts;
    RecordToWindow(record, texts);
    const NamedField& apn = *FindNamedField("Apn[1]");
    const NamedField& box = *FindNamedField("GprsActive");
    // With the box set to "0", the APN typed afterwards is not stored, and the record keeps the
    // Apn text it had. The box field itself is still stored.
    ASSERT_TRUE(SetValue(box, "0", texts));
    EXPECT_FALSE(IsStored(apn, texts));
    EXPECT_TRUE(IsStored(box, texts));
    EXPECT_TRUE(IsStored(*FindNamedField("Phone[1]"), texts));
    ASSERT_TRUE(SetValue(apn, "new.apn", texts));
    StoreFields(texts, record);
    EXPECT_EQ(record.At(config::Item::GprsActive).Value[0], 0);
    EXPECT_EQ(record.At(config::Item::Apn, 1).Text[0], "");

    // Checking the box lets the same texts store the APN on the next StoreFields.
    ASSERT_TRUE(SetValue(box, "1", texts));
    StoreFields(texts, record);
    EXPECT_EQ(record.At(config::Item::GprsActive).Value[0], 1);
    EXPECT_EQ(record.At(config::Item::Apn, 1).Text[0], "new.apn");
}

}  // namespace
}  // namespace tkx::edit
