#include "platform/ConfigurationFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "config/Encipher.h"
#include "support/Fixtures.h"
#include "support/TempDir.h"

namespace tkx::platform {
namespace {

using test::WriteFile;

std::string PlainWithIdentifier(const std::string& identifier) {
    return "gi-" + identifier + "\r\n";
}

TEST(ConfigurationFolder, EncryptedFilesFirstThenPlainOnesRegularFilesOnly) {
    test::TempDir dir;
    WriteFile(dir / "one.ini", PlainWithIdentifier("111122223333"));
    WriteFile(dir / "TWO.INI", "no identifier here");
    WriteFile(dir / "three.Ini", PlainWithIdentifier("ABC"));
    WriteFile(dir / "a.cry", config::Encipher("x", std::string(32, 'k'), "0123456789AB").file);
    WriteFile(dir / "b.CRY", "TKX40kHz-GPRS\r\nshort");
    WriteFile(dir / "notes.txt", PlainWithIdentifier("999999999999"));
    std::filesystem::create_directory(dir / "folder.ini");
    ::mkfifo((dir / "pipe.ini").c_str(), 0600);

    ScratchReader scratch;
    std::vector<edit::ListEntry> entries = ScanConfigurationFolder(dir.path(), scratch);
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_TRUE(entries[0].encrypted && entries[1].encrypted);
    EXPECT_FALSE(entries[2].encrypted || entries[3].encrypted || entries[4].encrypted);
    auto identifierOf = [&](const std::string& name) {
        return std::find_if(entries.begin(), entries.end(),
                            [&](const edit::ListEntry& e) { return e.fileName == name; })
            ->identifier;
    };
    EXPECT_EQ(identifierOf("a.cry"), "0123-4567-89AB");
    EXPECT_EQ(identifierOf("b.CRY"), "0000-0000-0000");
    EXPECT_EQ(identifierOf("one.ini"), "1111-2222-3333");
    EXPECT_EQ(identifierOf("TWO.INI"), "0000-0000-0000");
    EXPECT_EQ(identifierOf("three.Ini"), "ABC0-0000-0000");

    int error = 0;
    EXPECT_TRUE(ScanConfigurationFolder(dir / "missing", scratch, 15, &error).empty());
    EXPECT_EQ(error, ENOENT);
}

// A plain file far larger than a configuration text is not read: it shows as unreadable.
TEST(ConfigurationFolder, AHugeFileIsNotRead) {
    test::TempDir dir;
    WriteFile(dir / "huge.ini", PlainWithIdentifier("111122223333"));
    ASSERT_EQ(::truncate((dir / "huge.ini").c_str(), 1 << 30), 0);
    ScratchReader scratch;
    const std::vector<edit::ListEntry> entries = ScanConfigurationFolder(dir.path(), scratch);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].identifier, "0000-0000-0000");
    EXPECT_TRUE(entries[0].read);
}

TEST(ConfigurationFolder, FifteenAtOnceThenTwoAtATime) {
    test::TempDir dir;
    for (int i = 0; i < 20; ++i) {
        char id[13];
        std::snprintf(id, sizeof id, "%012d", i);
        WriteFile(dir / ("f" + std::to_string(i) + ".ini"), PlainWithIdentifier(id));
    }
    ScratchReader scratch;
    std::vector<edit::ListEntry> entries = ScanConfigurationFolder(dir.path(), scratch);
    ASSERT_EQ(entries.size(), 20u);
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(), [](auto& e) { return e.read; }), 15);
    for (std::size_t i = 15; i < 20; ++i) EXPECT_EQ(entries[i].identifier, edit::kUnreadIdentifier);

    EXPECT_EQ(ReadNextIdentifiers(entries, dir.path(), scratch), 2);
    EXPECT_EQ(ReadNextIdentifiers(entries, dir.path(), scratch), 2);
    EXPECT_EQ(ReadNextIdentifiers(entries, dir.path(), scratch), 1);
    EXPECT_EQ(ReadNextIdentifiers(entries, dir.path(), scratch), 0);
    for (const edit::ListEntry& entry : entries) {
        const int number = std::stoi(entry.fileName.substr(1));
        char shown[15];
        std::snprintf(shown, sizeof shown, "0000-0000-%04d", number);
        EXPECT_EQ(entry.identifier, shown);
    }
}

// A cursor spares the walk over the entries read already: it moves past each tick's reading, and
// every entry above it is read.
TEST(ConfigurationFolder, ReadingResumesWhereTheLastTickStopped) {
    const test::TempDir dir;
    std::vector<edit::ListEntry> entries(7);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i].fileName = "f" + std::to_string(i) + ".ini";
        entries[i].read = i == 0 || i == 3;  // as a sort may leave them
        WriteFile(dir / entries[i].fileName,
                  PlainWithIdentifier("00000000000" + std::to_string(i)));
    }
    ScratchReader scratch;
    std::size_t from = 0;
    // Ticks: entries 1 and 2, then 4 and 5, then 6, then nothing.
    const std::vector<std::pair<int, std::size_t>> ticks{{2, 3}, {2, 6}, {1, 7}, {0, 7}};
    for (const auto& [read, stop] : ticks) {
        EXPECT_EQ(ReadNextIdentifiers(entries, dir.path(), scratch, 2, &from), read);
        EXPECT_EQ(from, stop);
        for (std::size_t i = 0; i < from; ++i) EXPECT_TRUE(entries[i].read) << i;
    }
    EXPECT_EQ(entries[6].identifier, "0000-0000-0006");
}

}  // namespace
}  // namespace tkx::platform
