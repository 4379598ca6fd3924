// tkx40ctl provision when the system fails it: a generator that gives no key, a disk that fills
// up or refuses a rename. No file is ever half-written, and the manifest lists exactly the files
// that were written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/ExitCode.h"
#include "cli/Provision.h"
#include "platform/FileSystem.h"
#include "support/FaultyFileSystem.h"
#include "support/Fixtures.h"
#include "support/ShellCommand.h"
#include "support/TempDir.h"

namespace {

using tkx::test::Call;
using tkx::test::Fault;

class ProvisionFaults : public testing::Test {
protected:
    // Points XDG_CONFIG_HOME at a folder inside the test's own temporary directory, so any
    // settings looked up there come from the test and not from the user running it.
    void SetUp() override { tkx::test::SetEnvironment("XDG_CONFIG_HOME", dir_ / "settings"); }

    // Writes the table to t.csv and calls Provision in-process, as provision t.csv --template
    // sample.ini --out out --manifest m.csv would run, with random as the source of key bytes; it
    // returns the exit code.
    int Run(const std::string& table, const tkx::cli::RandomSource& random) {
        tkx::test::WriteFile(dir_ / "t.csv", table);
        tkx::cli::Arguments args;
        args.command = "provision";
        args.positional = {dir_ / "t.csv"};
        args.options = {{"--template", std::string(TKX40_FIXTURES) + "/sample.ini"},
                        {"--out", dir_ / "out"},
                        {"--manifest", dir_ / "m.csv"}};
        // Both streams are emptied because one fixture serves every case of a loop, and each case
        // checks only its own messages.
        out_.str("");
        err_.str("");
        return tkx::cli::Provision(args, {out_, err_}, random);
    }

    // The names in the output folder, temporary files included.
    std::vector<std::string> Files() {
        std::vector<std::string> names;
        std::error_code error;
        // The error_code form turns a missing folder into an empty list instead of throwing, which
        // is what a case with nothing written expects.
        for (auto it = std::filesystem::directory_iterator(dir_ / "out", error);
             !error && it != std::filesystem::directory_iterator(); ++it) {
            names.push_back(it->path().filename().string());
        }
        // Sorted so the comparison does not depend on the order in which the directory yields its
        // entries.
        std::sort(names.begin(), names.end());
        return names;
    }

    tkx::test::TempDir dir_;
    std::ostringstream out_, err_;
};

TEST_F(ProvisionFaults, AFailingGeneratorStopsTheBatchBeforeAnyWrite) {
    int calls = 0;
    // Row 2 gives its key and row 3 asks for a new one, so the generator is reached only at row 3.
    const int code =
        Run("Identifier,ChannelKey\n000000000001," + std::string(64, '1') + "\n000000000002,new\n",
            [&](std::span<unsigned char> bytes) {
                ++calls;
                for (unsigned char& byte : bytes) byte = 0x5a;  // left by a failure
                return EIO;
            });
    EXPECT_EQ(code, tkx::cli::ExitUsageOrIo);
    // One call shows the failure is not retried and that row 2's given key drew nothing.
    EXPECT_EQ(calls, 1);
    EXPECT_NE(err_.str().find("row 3: the system's cryptographic generator gave no random bytes "
                              "for a new ChannelKey; nothing was written"),
              std::string::npos)
        << err_.str();
    EXPECT_EQ(out_.str(), "");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "out"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "m.csv"));
}

TEST_F(ProvisionFaults, AFailedWriteLeavesWholeFilesAndListsThem) {
    struct Case {
        std::string name;
        Fault fault;
        std::vector<std::string> files;  // in the output folder afterwards
        std::size_t listed;              // rows in the manifest
    };
    // As the case names read, each Fault gives the call to fail, which occurrence of it, and the
    // errno; a write or sync failure leaves nothing, so both come before the first rename.
    const std::vector<Case> cases{
        {"the disk fills up while the files are prepared", {Call::Write, 3, ENOSPC}, {}, 0},
        {"the file system cannot be flushed", {Call::SyncFileSystem, 1, EIO}, {}, 0},
        {"the second rename is refused", {Call::Rename, 2, EROFS}, {"TKX40G_000000000001.ini"}, 1},
    };
    const std::string table = "Identifier\n000000000001\n000000000002\n000000000003\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // dir_ persists across cases, so the previous case's outputs are removed first.
        std::filesystem::remove_all(dir_ / "out");
        std::filesystem::remove(dir_ / "m.csv");
        int code = 0;
        {
            // The block closes before the checks, so scoped and then faulty are destroyed before
            // anything is inspected.
            tkx::test::FaultyFileSystem faulty(c.fault);
            tkx::platform::ScopedFileSystem scoped(faulty);
            code = Run(table, [](std::span<unsigned char> bytes) {
                for (std::size_t i = 0; i < bytes.size(); ++i)
                    bytes[i] = static_cast<unsigned char>(i);
                return 0;
            });
            // Without this, a fault that never fired would let a case pass untested.
            EXPECT_TRUE(faulty.Triggered());
        }
        EXPECT_EQ(code, tkx::cli::ExitUsageOrIo) << err_.str();
        EXPECT_EQ(Files(), c.files) << err_.str();
        const std::string manifest = tkx::test::ReadFile(dir_ / "m.csv");
        if (c.listed == 0) {
            EXPECT_FALSE(std::filesystem::exists(dir_ / "m.csv"));
        } else {
            // Newlines count the header plus the listed rows: for the rename case, 1 + 1 = 2.
            EXPECT_EQ(std::count(manifest.begin(), manifest.end(), '\n'), 1 + c.listed);
            // The one row is table row 2, identifier 000000000001 grouped by fours, and its file;
            // the trailing comma is where the key and fingerprint cells begin.
            EXPECT_NE(manifest.find("\n2,0000-0000-0001,TKX40G_000000000001.ini,"),
                      std::string::npos);
        }
    }
}

}  // namespace
