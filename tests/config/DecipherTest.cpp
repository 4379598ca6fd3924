/*
 * Tests DecipherBytes on files made of a signature line, the plain header kHeader and a body
 * sealed from PlainData. The signature check tolerates letter case, spaces, control characters and
 * any run of line breaks, but no other text. The size checks reject a file with no line break, a
 * short header, or cipher text that is not whole 8-byte blocks. The content checks cover flipped
 * bytes, wrong and short keys, and the one-byte offset L in the trailer. DecipherFile reads a real
 * file through ReadFileStart, limited to kEncryptedReadLimit bytes.
 */
#include "config/Decipher.h"

#include <gtest/gtest.h>

#include <fstream>

#include "config/EncryptedFile.h"

#include "platform/FileIo.h"
#include "support/EncryptedFiles.h"
#include "support/TempDir.h"

namespace tkx::config {
namespace {

using test::kFileKey;
using test::kHeader;
using test::PlainData;
using test::Sealed;

// The plain data is 4 filler bytes, 17 text bytes and a 3-byte trailer: 4 + 17 + 3 = 24, three
// blocks.
const std::string kText = "gi-0123456789AB\r\n";        // 17 bytes: with L = 4, n = 24
const std::string kBody = Sealed(PlainData(kText, 4));  // 24 bytes
const std::string kFile = "TKX40kHz-GPRS\r\n" + kHeader + kBody;

// Returns a copy with bit 0x10 of one byte inverted.
std::string Flipped(std::string bytes, std::size_t position) {
    bytes[position] = static_cast<char>(bytes[position] ^ 0x10);
    return bytes;
}

// One expected outcome: the file bytes and the key to use, the code, and the text, which stays
// empty for every failure.
struct Case {
    std::string name;
    std::string bytes;
    DecipherCode code;
    std::string text = "";
    std::string key = kFileKey;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class DecipherCases : public testing::TestWithParam<Case> {};

// Compares the codes as ints so that a mismatch prints numbers.
TEST_P(DecipherCases, CodeAndText) {
    const DecipherResult result = DecipherBytes(GetParam().bytes, GetParam().key);
    EXPECT_EQ(static_cast<int>(result.code), static_cast<int>(GetParam().code));
    EXPECT_EQ(result.text, GetParam().text);
}

using enum DecipherCode;

// An empty file gives BadSignature, not BadSize, so the signature is judged first. A non-ASCII
// byte after the signature, an inner blank and an extra character all fail it.
INSTANTIATE_TEST_SUITE_P(
    Signature, DecipherCases,
    testing::Values(
        Case{"Exact", kFile, Ok, kText},
        Case{"CaseAndSpaces", "  tkx40khz-gprs  \r\n" + kHeader + kBody, Ok, kText},
        Case{"ControlCharacters", "\t\x01TKX40KHZ-GPRS\x1f\r\n" + kHeader + kBody, Ok, kText},
        Case{"LfLfCr", "TKX40kHz-GPRS\n\n\r" + kHeader + kBody, Ok, kText},
        Case{"LongBreakRun", "TKX40kHz-GPRS\r\n\r\n\n\n\r\r" + kHeader + kBody, Ok, kText},
        Case{"OtherText", "TKX40kHz-GPRS2\r\n" + kHeader + kBody, BadSignature},
        Case{"InnerBlank", "TKX40kHz GPRS\r\n" + kHeader + kBody, BadSignature},
        Case{"Cyrillic", "TKX40kHz-GPRS\xc0\r\n" + kHeader + kBody, BadSignature},
        Case{"EmptyFile", "", BadSignature}),
    [](const auto& info) { return info.param.name; });

// With the 15-byte signature line in front, the cipher text must be one or more whole 8-byte
// blocks: 23, 25 or 7 bytes and a bare header all give BadSize, as does a header cut to 21 bytes.
INSTANTIATE_TEST_SUITE_P(
    Size, DecipherCases,
    testing::Values(Case{"NoLineBreak", "TKX40kHz-GPRS", BadSize},
                    Case{"HeaderCutShort", "TKX40kHz-GPRS\r\n" + kHeader.substr(0, 21), BadSize},
                    Case{"NoCipherText", "TKX40kHz-GPRS\r\n" + kHeader, BadSize},
                    Case{"Cipher23", kFile.substr(0, kFile.size() - 1), BadSize},
                    Case{"Cipher25", kFile + "x", BadSize},
                    Case{"Cipher7", "TKX40kHz-GPRS\r\n" + kHeader + kBody.substr(0, 7), BadSize}),
    [](const auto& info) { return info.param.name; });

// The last three plain bytes: CRC high, CRC low, L. A text range that is empty (L > n - 4, or
// L = n - 3) has the CRC 0xFFFF.
std::string WithTrailer(int crcHigh, int crcLow, int offset) {
    // Five text or filler bytes and the 3-byte trailer make n = 8, a single block. With L = 200 >
    // n - 4, or with L = 5 = n - 3, the text range is empty, so only the CRC 0xFFFF is accepted.
    std::string plain = "12345";
    plain += static_cast<char>(crcHigh);
    plain += static_cast<char>(crcLow);
    plain += static_cast<char>(offset);
    return "TKX40kHz-GPRS\r\n" + kHeader + Sealed(plain);
}

// A single flipped bit anywhere in the body, even in its first or last byte, must give BadCrc. A
// key of 33 characters still gives Ok, while one of 31 gives ShortKey.
INSTANTIATE_TEST_SUITE_P(
    Content, DecipherCases,
    testing::Values(
        Case{"FlippedFirstByte", "TKX40kHz-GPRS\r\n" + kHeader + Flipped(kBody, 0), BadCrc},
        Case{"FlippedMiddleByte", "TKX40kHz-GPRS\r\n" + kHeader + Flipped(kBody, 12), BadCrc},
        Case{"FlippedLastByte", "TKX40kHz-GPRS\r\n" + kHeader + Flipped(kBody, 23), BadCrc},
        Case{"WrongKey", kFile, BadCrc, "", "1123456789abcdefghijklmnopqrstuv"},
        Case{"KeyOf33Characters", kFile, Ok, kText, kFileKey + "Z"},
        Case{"KeyOf31Characters", kFile, ShortKey, "", kFileKey.substr(0, 31)},
        Case{"OffsetBeyondTextWithEmptyCrc", WithTrailer(0xFF, 0xFF, 200), Ok, ""},
        Case{"OffsetBeyondTextWithOtherCrc", WithTrailer(0x00, 0x00, 200), BadCrc},
        Case{"OffsetAtCrcWithEmptyCrc", WithTrailer(0xFF, 0xFF, 5), Ok, ""},
        // No filler: byte 0 is text and is unchained against 0.
        Case{"OffsetZero", "TKX40kHz-GPRS\r\n" + kHeader + Sealed(PlainData(kText + "\r\n\r\n", 0)),
             Ok, kText + "\r\n\r\n"}),
    [](const auto& info) { return info.param.name; });

// The file plumbing: only the first 2049 bytes of a file are read and deciphered.
class DecipherFile : public testing::Test {
protected:
    // Writes the content to a temporary file, then deciphers only what the read limit lets
    // through.
    DecipherResult Decipher(const std::string& content) {
        const std::string path = temp_ / "config.cry";
        // Binary mode keeps the CR LF bytes as they are.
        std::ofstream(path, std::ios::binary) << content;
        return DecipherBytes(platform::ReadFileStart(path, kEncryptedReadLimit).data, kFileKey);
    }

    test::TempDir temp_;
};

// Here n = 5 + 2000 + 3 = 2008, and 19 + 22 + 2008 = 2049. Bytes past the limit would spoil the
// whole-block size if they were read, so Ok proves they were not.
TEST_F(DecipherFile, OnlyTheFirst2049BytesAreRead) {
    // 19 + 22 bytes in front leave 2008 bytes, whole blocks, up to byte 2049.
    const std::string text(2000, 'a');
    const std::string file = "TKX40kHz-GPRS    \r\n" + kHeader + Sealed(PlainData(text, 5));
    ASSERT_EQ(file.size(), 2049u);
    const DecipherResult result = Decipher(file + "trailing bytes");
    EXPECT_EQ(result.code, DecipherCode::Ok);
    EXPECT_EQ(result.text, text);
    // A file shorter than the limit is read whole.
    EXPECT_EQ(Decipher(kFile).code, DecipherCode::Ok);
}

}  // namespace
}  // namespace tkx::config
