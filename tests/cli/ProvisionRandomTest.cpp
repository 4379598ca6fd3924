// tkx40ctl provision when the system's generator gives no key: the batch stops, nothing written.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "cli/ExitCode.h"
#include "cli/Provision.h"
#include "support/Fixtures.h"
#include "support/TempDir.h"

namespace {

TEST(ProvisionRandom, AFailingGeneratorStopsTheBatchBeforeAnyWrite) {
    tkx::test::TempDir dir;
    ::setenv("XDG_CONFIG_HOME", (dir / "settings").c_str(), 1);
    // Row 2 gives a 64-character key and row 3 asks for a new one, so only row 3 reaches the
    // generator.
    tkx::test::WriteFile(dir / "t.csv", "Identifier,ChannelKey\n000000000001," +
                                            std::string(64, '1') + "\n000000000002,new\n");
    tkx::cli::Arguments args;
    args.command = "provision";
    args.positional = {dir / "t.csv"};
    args.options = {{"--template", std::string(TKX40_FIXTURES) + "/sample.ini"},
                    {"--out", dir / "out"}};
    std::ostringstream out, err;
    int calls = 0;
    // The buffer is filled yet EIO is returned; the batch still stops, so the return value decides
    // and not the bytes.
    const int code = tkx::cli::Provision(args, {out, err}, [&](std::span<unsigned char> bytes) {
        ++calls;
        for (unsigned char& byte : bytes) byte = 0x5a;  // what a failed call may leave behind
        return EIO;
    });
    EXPECT_EQ(code, tkx::cli::ExitUsageOrIo);
    // A single call: the failure is not retried.
    EXPECT_EQ(calls, 1);
    EXPECT_NE(err.str().find("row 3: the system's cryptographic generator gave no random bytes "
                             "for a new ChannelKey; nothing was written"),
              std::string::npos)
        << err.str();
    EXPECT_EQ(out.str(), "");
    // No --manifest is given, so the output folder is the only thing that could have been made.
    EXPECT_FALSE(std::filesystem::exists(dir / "out"));
}

}  // namespace
