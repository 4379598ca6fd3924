/*
 * Tests the unencrypted parts of an encrypted file. The extension check ignores letter case and
 * looks only at the end of the path. IdentifierOf needs the signature line and at least one byte
 * beyond the 22-byte header, and returns the 12 identifier characters. When the identifier is read
 * from a file, only the first kIdentifierReadLimit bytes are read.
 */
#include "config/EncryptedFile.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/FileIo.h"
#include "support/TempDir.h"

namespace tkx::config {
namespace {

// A 10-character tag field followed by the 12-character identifier: 22 bytes.
const std::string kHeader =
    "0000000000"
    "0123456789AB";

TEST(EncryptedFile, ExtensionInAnyLetterCase) {
    EXPECT_TRUE(HasEncryptedExtension("config.cry"));
    EXPECT_TRUE(HasEncryptedExtension("./dir/CONFIG.CrY"));
    EXPECT_FALSE(HasEncryptedExtension("config.ini"));
    EXPECT_FALSE(HasEncryptedExtension("dir.cry/config"));
    EXPECT_FALSE(HasEncryptedExtension("cry"));
}

TEST(EncryptedFile, IdentifierNeedsSignatureAndMoreThanTheHeader) {
    struct Case {
        std::string bytes;
        std::optional<std::string> identifier;
    };
    for (const Case& c : std::vector<Case>{
             {"TKX40kHz-GPRS\r\n" + kHeader + "x", "0123456789AB"},
             {" tkx40khz-gprs\n\r\n" + kHeader + "xxxxxxxx", "0123456789AB"},
             {"TKX40kHz-GPRS\r\n" + kHeader, std::nullopt},  // exactly the header
             {"TKX40kHz-GPRS\r\n" + kHeader.substr(0, 15), std::nullopt},
             {"TKX40kHz-GPRS", std::nullopt},
             {"TKX40kHz-GPRS!\r\n" + kHeader + "x", std::nullopt},
             {"", std::nullopt},
         }) {
        EXPECT_EQ(IdentifierOf(c.bytes), c.identifier) << testing::PrintToString(c.bytes);
    }
}

TEST(EncryptedFile, TheIdentifierComesFromTheFirst100BytesOnly) {
    test::TempDir temp;
    auto make = [&](const std::string& name, const std::string& content) {
        std::ofstream(temp / name, std::ios::binary) << content;
        return temp / name;
    };
    // 62 + 15 + 22 = 99 bytes, so the "x" after them is byte 100.
    const std::string nearEnd = std::string(62, ' ') + "TKX40kHz-GPRS\r\n" + kHeader;  // 99 bytes
    const auto read = [](const std::string& path) {
        return IdentifierOf(platform::ReadFileStart(path, kIdentifierReadLimit).data);
    };
    // With one leading space the "x" falls beyond the read limit, and the identifier is lost. The
    // same bytes given directly still yield it, so the limit comes from the read. A missing file
    // also gives nullopt.
    EXPECT_EQ(read(make("a.cry", nearEnd + "x")), "0123456789AB");
    EXPECT_EQ(read(make("b.cry", " " + nearEnd + "x")), std::nullopt);
    EXPECT_EQ(IdentifierOf(" " + nearEnd + "x"), "0123456789AB");
    EXPECT_EQ(read(temp / "absent.cry"), std::nullopt);
}

}  // namespace
}  // namespace tkx::config
