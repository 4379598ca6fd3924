#include "config/Gost28147.h"

#include <utility>

namespace tkx::config {
namespace {

// Row j replaces the j-th four-bit group of a word, counted from the least significant one.
constexpr std::uint8_t kSubstitution[8][16] = {
    {12, 4, 6, 2, 10, 5, 11, 9, 14, 8, 13, 7, 0, 3, 15, 1},
    {6, 8, 2, 3, 9, 10, 5, 12, 1, 14, 4, 7, 11, 13, 0, 15},
    {11, 3, 5, 8, 2, 15, 10, 13, 14, 1, 7, 4, 12, 9, 6, 0},
    {12, 8, 2, 1, 13, 4, 15, 6, 7, 0, 10, 5, 3, 14, 9, 11},
    {7, 15, 5, 10, 8, 1, 6, 13, 0, 9, 3, 14, 11, 4, 2, 12},
    {5, 13, 15, 6, 9, 2, 12, 10, 11, 7, 8, 1, 4, 3, 14, 0},
    {8, 14, 2, 5, 6, 9, 1, 12, 15, 4, 11, 0, 13, 10, 3, 7},
    {1, 7, 14, 13, 0, 5, 8, 3, 4, 15, 10, 6, 9, 12, 11, 2},
};

constexpr std::uint32_t RotateLeft11(std::uint32_t x) { return x << 11 | x >> 21; }

// The round function's substitution and rotation folded into four tables, one per byte of the
// word: table b maps byte b to its two substituted groups, already in place and rotated. The
// groups of different bytes occupy different bits, so the four lookups combine by XOR.
using RoundTables = std::array<std::array<std::uint32_t, 256>, 4>;

constexpr RoundTables MakeRoundTables() {
    RoundTables tables{};
    for (int b = 0; b < 4; ++b) {
        for (std::uint32_t x = 0; x < 256; ++x) {
            const std::uint32_t low = kSubstitution[2 * b][x & 15];
            const std::uint32_t high = kSubstitution[2 * b + 1][x >> 4];
            tables[b][x] = RotateLeft11((high << 4 | low) << (8 * b));
        }
    }
    return tables;
}

constexpr RoundTables kRound = MakeRoundTables();

inline std::uint32_t F(std::uint32_t x) {
    return kRound[0][x & 255] ^ kRound[1][x >> 8 & 255] ^ kRound[2][x >> 16 & 255] ^
           kRound[3][x >> 24];
}

inline std::uint32_t LoadLe(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return std::uint32_t{u[0]} | std::uint32_t{u[1]} << 8 | std::uint32_t{u[2]} << 16 |
           std::uint32_t{u[3]} << 24;
}

inline void StoreLe(char* p, std::uint32_t v) {
    auto* u = reinterpret_cast<unsigned char*>(p);
    u[0] = static_cast<unsigned char>(v);
    u[1] = static_cast<unsigned char>(v >> 8);
    u[2] = static_cast<unsigned char>(v >> 16);
    u[3] = static_cast<unsigned char>(v >> 24);
}

// The halves of L blocks that go through the rounds side by side: ECB blocks are independent, so
// their lookups can overlap instead of each waiting for the one before it.
template <std::size_t L>
struct Lanes {
    std::uint32_t n1[L];
    std::uint32_t n2[L];
};

// Two rounds, without moving the halves: after an even number of rounds n1 and n2 hold N1 and N2.
// The lanes are spelled out one by one, so that the rounds of different blocks interleave at any
// optimisation level.
template <std::size_t L, std::size_t... I>
inline void TwoRounds(Lanes<L>& s, std::uint32_t ka, std::uint32_t kb, std::index_sequence<I...>) {
    ((s.n2[I] ^= F(s.n1[I] + ka)), ...);
    ((s.n1[I] ^= F(s.n2[I] + kb)), ...);
}

template <std::size_t L>
inline void TwoRounds(Lanes<L>& s, std::uint32_t ka, std::uint32_t kb) {
    TwoRounds(s, ka, kb, std::make_index_sequence<L>{});
}

// Eight rounds with the subkeys in ascending or descending order.
template <std::size_t L>
inline void Up(const GostKey& k, Lanes<L>& s) {
    TwoRounds(s, k[0], k[1]), TwoRounds(s, k[2], k[3]);
    TwoRounds(s, k[4], k[5]), TwoRounds(s, k[6], k[7]);
}

template <std::size_t L>
inline void Down(const GostKey& k, Lanes<L>& s) {
    TwoRounds(s, k[7], k[6]), TwoRounds(s, k[5], k[4]);
    TwoRounds(s, k[3], k[2]), TwoRounds(s, k[1], k[0]);
}

// L blocks at `data`. After the 32 rounds the halves are exchanged: N2 goes to bytes 0..3.
template <bool Encipher, std::size_t L>
inline void Blocks(const GostKey& key, char* data) {
    Lanes<L> s;
    for (std::size_t i = 0; i < L; ++i) {
        s.n1[i] = LoadLe(data + kGostBlockSize * i);
        s.n2[i] = LoadLe(data + kGostBlockSize * i + 4);
    }
    if constexpr (Encipher) {
        Up(key, s), Up(key, s), Up(key, s), Down(key, s);
    } else {
        Up(key, s), Down(key, s), Down(key, s), Down(key, s);
    }
    for (std::size_t i = 0; i < L; ++i) {
        StoreLe(data + kGostBlockSize * i, s.n2[i]);
        StoreLe(data + kGostBlockSize * i + 4, s.n1[i]);
    }
}

template <bool Encipher>
void Ecb(const GostKey& key, std::string& data) {
    constexpr std::size_t kLanes = 4;
    const std::size_t whole = data.size() - data.size() % kGostBlockSize;
    std::size_t i = 0;
    for (; i + kLanes * kGostBlockSize <= whole; i += kLanes * kGostBlockSize) {
        Blocks<Encipher, kLanes>(key, data.data() + i);
    }
    for (; i < whole; i += kGostBlockSize) Blocks<Encipher, 1>(key, data.data() + i);
}

}  // namespace

GostKey MakeGostKey(std::string_view keyText) {
    GostKey key{};
    for (std::size_t j = 0; j < key.size() && 4 * j + 4 <= keyText.size(); ++j) {
        key[j] = LoadLe(keyText.data() + 4 * j);
    }
    return key;
}

void EncipherEcb(const GostKey& key, std::string& data) { Ecb<true>(key, data); }
void DecipherEcb(const GostKey& key, std::string& data) { Ecb<false>(key, data); }

}  // namespace tkx::config
