// Random channel keys: the program's pseudo-random generator, re-seeded from a clock so that a
// generated key depends on the moment of the click, and the four key rows drawn from it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "config/ParamTable.h"

namespace tkx::edit {

class RandomGenerator {
public:
    // A linear congruential step, then floor(seed * n / 2^32) of the new seed: 0..n-1.
    int NextRandom(int n);
    // A new seed from a counter reading; one value is drawn and thrown away.
    void Reseed(std::uint32_t counter);
    std::uint32_t Seed() const { return seed_; }

private:
    std::uint32_t seed_ = 0;
};

// The generator shared by the whole program.
RandomGenerator& ProgramRandom();

inline constexpr int kKeyRows = config::SlotCount(config::Item::ChannelKey);

// Four key rows of sixteen upper-case hexadecimal digits, as "0A-1B-…", from 64 consecutive draws.
std::array<std::string, kKeyRows> GenerateChannelKey(RandomGenerator& random);

}  // namespace tkx::edit
