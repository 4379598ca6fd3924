// Deciphering throughput: our GOST 28147-89 against libgcrypt's with the same substitution table,
// in ECB mode over the same data, in place; and the whole deciphering of a largest file.
#include <benchmark/benchmark.h>
#include <gcrypt.h>

#include <cstdlib>
#include <random>
#include <string>

#include "config/Decipher.h"
#include "config/Encipher.h"
#include "config/Gost28147.h"

namespace {

using namespace tkx::config;

std::string RandomBytes(std::size_t size, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string out(size, '\0');
    for (char& c : out) c = static_cast<char>(byte(random));
    return out;
}

const std::string kKey = RandomBytes(32, 1);

void OursDecipherEcb(benchmark::State& state) {
    std::string data = RandomBytes(static_cast<std::size_t>(state.range(0)), 2);
    const GostKey key = MakeGostKey(kKey);
    for (auto _ : state) {
        DecipherEcb(key, data);
        benchmark::DoNotOptimize(data.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void LibgcryptDecipherEcb(benchmark::State& state) {
    if (!gcry_check_version(GCRYPT_VERSION)) std::abort();
    gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
    gcry_cipher_hd_t handle = nullptr;
    if (gcry_cipher_open(&handle, GCRY_CIPHER_GOST28147, GCRY_CIPHER_MODE_ECB, 0) != 0) {
        std::abort();
    }
    const gcry_error_t sbox = gcry_cipher_set_sbox(handle, "1.2.643.7.1.2.5.1.1");
    if (sbox != 0 || gcry_cipher_setkey(handle, kKey.data(), kKey.size()) != 0) std::abort();
    std::string data = RandomBytes(static_cast<std::size_t>(state.range(0)), 2);
    for (auto _ : state) {
        gcry_cipher_decrypt(handle, data.data(), data.size(), nullptr, 0);
        benchmark::DoNotOptimize(data.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
    gcry_cipher_close(handle);
}

// 2008 bytes: the largest cipher text that an encrypted file can carry; 64 KiB for the steady
// rate.
BENCHMARK(OursDecipherEcb)->Arg(2008)->Arg(64 * 1024);
BENCHMARK(LibgcryptDecipherEcb)->Arg(2008)->Arg(64 * 1024);

// Signature, deciphering, unchaining and check sum of a file as large as is ever read.
void DecipherWholeFile(benchmark::State& state) {
    EncipherOptions options;
    options.seed = 3;
    options.filler = 5;
    const std::string file = Encipher(std::string(2000, 'a'), kKey, "0123456789AB", options).file;
    if (file.empty()) std::abort();
    for (auto _ : state) {
        const DecipherResult result = DecipherBytes(file, kKey);
        benchmark::DoNotOptimize(result.text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(DecipherWholeFile);

}  // namespace
