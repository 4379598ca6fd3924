#include "edit/KeyGeneration.h"

namespace tkx::edit {

int RandomGenerator::NextRandom(int n) {
    seed_ = seed_ * 134775813u + 1u;
    return static_cast<int>((static_cast<std::uint64_t>(seed_) * static_cast<std::uint32_t>(n)) >>
                            32);
}

void RandomGenerator::Reseed(std::uint32_t counter) {
    seed_ = counter;
    NextRandom(16);
}

RandomGenerator& ProgramRandom() {
    static RandomGenerator generator;
    return generator;
}

std::array<std::string, kKeyRows> GenerateChannelKey(RandomGenerator& random) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    constexpr int kDigitsPerRow = 16;
    std::array<std::string, kKeyRows> rows;
    for (std::string& row : rows) {
        for (int i = 1; i <= kDigitsPerRow; ++i) {
            row += kDigits[random.NextRandom(16)];
            if (i % 2 == 0 && i < kDigitsPerRow) row += '-';
        }
    }
    return rows;
}

}  // namespace tkx::edit
