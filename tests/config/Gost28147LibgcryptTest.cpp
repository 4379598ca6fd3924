// Our block cipher against libgcrypt's GOST 28147-89 with the same substitution table, in ECB mode.
// libgcrypt reads the key as eight little-endian words and a block as two little-endian words, the
// first entering the first round, and writes the halves exchanged, just as this program does; so
// the same key and block bytes go to both without any reordering.
#include <gcrypt.h>
#include <gtest/gtest.h>

#include <random>

#include "config/Gost28147.h"

namespace tkx::config {
namespace {

constexpr const char* kParamZ = "1.2.643.7.1.2.5.1.1";

class Libgcrypt : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(gcry_check_version(GCRYPT_VERSION), nullptr);
        ASSERT_EQ(gcry_cipher_open(&handle_, GCRY_CIPHER_GOST28147, GCRY_CIPHER_MODE_ECB, 0), 0);
        const gcry_error_t sbox = gcry_cipher_set_sbox(handle_, kParamZ);
        ASSERT_EQ(sbox, 0);
    }
    void TearDown() override { gcry_cipher_close(handle_); }

    std::string Random(std::size_t size) {
        std::string out(size, '\0');
        for (char& c : out) c = static_cast<char>(byte_(random_));
        return out;
    }

    gcry_cipher_hd_t handle_ = nullptr;
    std::mt19937 random_{34122015};
    std::uniform_int_distribution<int> byte_{0, 255};
};

TEST_F(Libgcrypt, SameBlocksInBothDirections) {
    for (int round = 0; round < 500; ++round) {
        const std::string key = Random(32);
        const std::string data = Random(8 * 19);  // four blocks at a time, then three alone
        ASSERT_EQ(gcry_cipher_setkey(handle_, key.data(), key.size()), 0);

        std::string theirs = data;
        ASSERT_EQ(gcry_cipher_encrypt(handle_, theirs.data(), theirs.size(), nullptr, 0), 0);
        std::string ours = data;
        EncipherEcb(MakeGostKey(key), ours);
        ASSERT_EQ(ours, theirs) << "enciphering, round " << round;

        theirs = data;
        ASSERT_EQ(gcry_cipher_decrypt(handle_, theirs.data(), theirs.size(), nullptr, 0), 0);
        ours = data;
        DecipherEcb(MakeGostKey(key), ours);
        ASSERT_EQ(ours, theirs) << "deciphering, round " << round;
    }
}

}  // namespace
}  // namespace tkx::config
