#include "edit/OpenEncrypted.h"

#include <gtest/gtest.h>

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
    FillInFileKey(record, "typed ");
    EXPECT_EQ(record.At(config::Item::FileKey, 1).Text[0], "typed ");
    EXPECT_EQ(record.At(config::Item::FileKey, 2).Text[0], "typed ");

    record.At(config::Item::FileKey, 1).Text[0] = "own";
    record.At(config::Item::FileKey, 2).Text[0] = "";
    FillInFileKey(record, "typed");
    EXPECT_EQ(record.At(config::Item::FileKey, 1).Text[0], "own");
    EXPECT_EQ(record.At(config::Item::FileKey, 2).Text[0], "");
}

TEST(OpenEncrypted, MessagesOnlyForSignatureAndSize) {
    EXPECT_EQ(DecipherMessage(config::DecipherCode::BadSize)->error,
              "Ошибка размера файла конфигурации - файл не верный");
    EXPECT_EQ(DecipherMessage(config::DecipherCode::BadSignature)->recommendation,
              "Проверьте источник файла");
    EXPECT_FALSE(DecipherMessage(config::DecipherCode::BadCrc));
    EXPECT_FALSE(DecipherMessage(config::DecipherCode::Ok));
}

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

}  // namespace
}  // namespace tkx::edit
