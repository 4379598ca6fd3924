/*
 * Tests ReadSystemRandom through a scripted replacement for the kernel call. Each parameterised
 * case resets the globals script and next_step before it calls. The table covers whole,
 * interrupted, short, failed and empty answers, checking either the returned error or the exact
 * bytes left in a six-byte buffer. A last test reads twice from the real system source.
 */
#include "platform/SystemRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace tkx::platform {
namespace {

// A kernel that answers from a script: each step either fills up to `bytes` bytes (with the
// byte 'a' + step) or fails with `error`.
struct Step {
    ssize_t bytes;
    int error;
};
std::vector<Step> script;
std::size_t next_step = 0;

ssize_t ScriptedGetRandom(void* buffer, std::size_t length, unsigned int) {
    // Past the end of the script the answer is 0, the same as a zero-byte step.
    if (next_step >= script.size()) return 0;
    const Step step = script[next_step];
    // Taken before the step index advances, so even a failing step uses up a letter: in
    // InterruptedThenWhole the EINTR step has 'a' and the whole read gets 'b'.
    const auto fill = static_cast<char>('a' + next_step);
    ++next_step;
    if (step.bytes < 0) {
        errno = step.error;
        return -1;
    }
    // Capped at the length requested, so a 9-byte step asked for the last 3 bytes writes only 3.
    const std::size_t given = std::min(length, static_cast<std::size_t>(step.bytes));
    std::memset(buffer, fill, given);
    return static_cast<ssize_t>(given);
}

struct ReadCase {
    const char* name;
    std::vector<Step> steps;
    int result;
    std::string filled;  // when the result is 0
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ReadSystemRandomTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadSystemRandomTest, FillsWholeOrFails) {
    script = GetParam().steps;
    next_step = 0;
    // Dots make any byte the read left untouched show in the comparison.
    std::string out(6, '.');
    const int result = ReadSystemRandom({reinterpret_cast<unsigned char*>(out.data()), out.size()},
                                        &ScriptedGetRandom);
    EXPECT_EQ(result, GetParam().result);
    if (result == 0) {
        EXPECT_EQ(out, GetParam().filled);
    }
}

// ShortReadsContinue: "aa", then EINTR uses up 'b', then "c", then the 9-byte step is cut to the 3
// bytes still missing, giving "aacddd". NoProgressIsAFailure: 3 bytes, then a zero-length answer,
// gives EIO.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadSystemRandomTest,
    testing::Values(ReadCase{"AtOnce", {{6, 0}}, 0, "aaaaaa"},
                    ReadCase{"InterruptedThenWhole", {{-1, EINTR}, {6, 0}}, 0, "bbbbbb"},
                    ReadCase{
                        "ShortReadsContinue", {{2, 0}, {-1, EINTR}, {1, 0}, {9, 0}}, 0, "aacddd"},
                    ReadCase{"FailureIsItsErrno", {{2, 0}, {-1, ENOSYS}}, ENOSYS, ""},
                    ReadCase{"NoProgressIsAFailure", {{3, 0}, {0, 0}}, EIO, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadSystemRandom, SystemGivesDifferentBytesEachTime) {
    std::vector<unsigned char> first(32);
    std::vector<unsigned char> second(32);
    ASSERT_EQ(ReadSystemRandom(first), 0);
    ASSERT_EQ(ReadSystemRandom(second), 0);
    // Two equal 32-byte draws from a working source are too unlikely to occur.
    EXPECT_NE(first, second);
}

}  // namespace
}  // namespace tkx::platform
