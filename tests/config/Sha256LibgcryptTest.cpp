// Our SHA-256 against libgcrypt's, over every length across the block and padding boundaries,
// and the known answers of the standard.
#include <gcrypt.h>
#include <gtest/gtest.h>

#include <random>

#include "config/Sha256.h"

namespace tkx::config {
namespace {

TEST(Sha256, KnownAnswers) {
    EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

TEST(Sha256, SameAsLibgcryptAtEveryLengthUpTo300) {
    ASSERT_NE(gcry_check_version(GCRYPT_VERSION), nullptr);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string data;
    for (int size = 0; size <= 300; ++size) {
        std::array<std::uint8_t, 32> theirs{};
        gcry_md_hash_buffer(GCRY_MD_SHA256, theirs.data(), data.data(), data.size());
        ASSERT_EQ(Sha256(data), theirs) << "length " << size;
        data += static_cast<char>(byte(random));
    }
}

}  // namespace
}  // namespace tkx::config
