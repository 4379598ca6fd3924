/*
 * Tests for scanning a folder of configurations into list entries, with the encrypted .cry files
 * first and the plain .ini files after them, each shown with an identifier in grouped form.
 * ScanConfigurationFolder reads a limited number of identifiers at once (15 unless a count is
 * passed) and marks the rest unread; ReadNextIdentifiers then reads a few more on each call, and
 * can take a cursor so it does not walk again over entries already read. A single ScratchReader is
 * passed into every call and reused from file to file. Its results are compared with a full read
 * through a fresh record, to show that nothing carries over from earlier files.
 */
#include "platform/ConfigurationFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include "config/ConfigReader.h"
#include "config/Encipher.h"
#include "config/EncryptedFile.h"
#include "edit/ListIdentifier.h"
#include "platform/FileIo.h"
#include "support/Fixtures.h"
#include "support/TempDir.h"

namespace tkx::platform {
namespace {

using test::WriteFile;

std::string PlainWithIdentifier(const std::string& identifier) {
    // A plain text with a single identifier line, ending in CRLF.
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
    // A folder, a FIFO and a .txt file are left out of the list, so only 5 of the 8 names count.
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
    // A .cry file with too short a head shows the all-zero identifier, the same as a plain file
    // with no identifier line.
    EXPECT_EQ(identifierOf("b.CRY"), "0000-0000-0000");
    EXPECT_EQ(identifierOf("one.ini"), "1111-2222-3333");
    EXPECT_EQ(identifierOf("TWO.INI"), "0000-0000-0000");
    // Short identifiers are padded with zeros to 12 characters before grouping: "ABC" becomes
    // "ABC0-0000-0000".
    EXPECT_EQ(identifierOf("three.Ini"), "ABC0-0000-0000");

    int error = 0;
    // The fourth argument receives errno; a missing folder gives an empty list and ENOENT.
    EXPECT_TRUE(ScanConfigurationFolder(dir / "missing", scratch, 15, &error).empty());
    EXPECT_EQ(error, ENOENT);
}

// A plain file far larger than a configuration text is not read: it shows as unreadable.
TEST(ConfigurationFolder, AHugeFileIsNotRead) {
    test::TempDir dir;
    WriteFile(dir / "huge.ini", PlainWithIdentifier("111122223333"));
    // The file is grown to 1 GiB; it still counts as read, but its identifier is the zero one
    // because the content is not read.
    ASSERT_EQ(::truncate((dir / "huge.ini").c_str(), 1 << 30), 0);
    ScratchReader scratch;
    const std::vector<edit::ListEntry> entries = ScanConfigurationFolder(dir.path(), scratch);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].identifier, "0000-0000-0000");
    EXPECT_TRUE(entries[0].read);
}

// Plain texts whose identifiers test the list's narrow read: several identifier entries, broken
// ones before and after, other items around them, Windows-1251 and NUL bytes, random bytes.
std::vector<std::string> VariedPlainTexts() {
    std::vector<std::string> texts{
        test::ReadFixture("sample.ini"),
        test::ReadFixture("full.ini"),
        test::ReadFixture("problems.ini"),
        test::ReadFixture("reset-all-bound.ini"),
        "",
        "gi-111122223333\r\ngi-AAAABBBBCCCC\r\n",
        "gi\r\ngi-ABC$\r\n",
        "gi-123456$\r\ngi\r\ngi-.\r\n",
        "gi-123456\r\ngi-\r\n",
        "ks1-gi-999\r\ngi-12\r\n",
        "gi-\xc4\xc5\xd4"
        "0123abcd\r\n; \xea\xee\xec\r\n",
        std::string("gi-12\0"
                    "34\r\n",
                    10),
        "GI-beef\r\nGi1-12\r\n",
        "gi-   12 34   \r\n",
        "gi-999\r\n" + std::string(5000, ';') + "\r\ngi-777\r\n",
        "gi-0x12,34.56-78\r\nph1-+79001234567\r\n",
    };
    // A fixed seed makes the 60 random texts the same on every run, so a failing index points at
    // the same text.
    std::mt19937 random(7);
    for (int i = 0; i < 60; ++i) {
        std::string text(random() % 300, '\0');
        // Each character is picked from the 18 characters of the literal, which leaves out its
        // terminating NUL.
        for (char& c : text) c = "gi-0aF$;.,\r\n \xc0\xff\x01zk"[random() % 18];
        texts.push_back(std::move(text));
    }
    return texts;
}

// The identifier the full open path gives: a fresh record, reset to defaults, the text read.
std::string FullReadIdentifier(const std::string& text) {
    config::TLexPipe lexer;
    config::T_GK_OKM_Command record;
    config::ReadConfiguration(lexer, text, record);
    // The identifier is the first text of the record's Identifier item, taken after reading with a
    // fresh lexer and record.
    return record.At(config::Item::Identifier).Text[0];
}

// The list's scratch record is not reset as a whole before each file: whatever texts came
// before, each identifier is the one a fresh record holds.
TEST(ConfigurationFolder, APlainIdentifierIsTheOneAFreshRecordHolds) {
    std::vector<std::string> texts = VariedPlainTexts();
    // The second pass reverses the order, so the same scratch sees each text after different texts
    // than in the first pass.
    for (int pass = 0; pass < 2; ++pass) {
        ScratchReader scratch;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(PlainTextIdentifier(texts[i], scratch), FullReadIdentifier(texts[i]))
                << "pass " << pass << ", text " << i;
        }
        std::reverse(texts.begin(), texts.end());
    }
}

// Read at once through the open folder or later by path, every file of a varied folder shows
// the identifier that reading it whole (or its encrypted head) shows.
TEST(ConfigurationFolder, EveryWayOfReadingShowsTheSameIdentifiers) {
    test::TempDir dir;
    const std::vector<std::string> texts = VariedPlainTexts();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        WriteFile(dir / ("p" + std::to_string(i) + ".ini"), texts[i]);
    }
    WriteFile(dir / "huge.ini", PlainWithIdentifier("1"));
    // One byte past kTextFileLimit: the file must not be read, while limit.ini, exactly at the
    // limit, is.
    ASSERT_EQ(::truncate((dir / "huge.ini").c_str(), kTextFileLimit + 1), 0);
    WriteFile(dir / "limit.ini", PlainWithIdentifier("2"));
    ASSERT_EQ(::truncate((dir / "limit.ini").c_str(), kTextFileLimit), 0);
    WriteFile(dir / "a.cry", config::Encipher("x", std::string(32, 'k'), "0123456789AB").file);
    WriteFile(dir / "short.cry", "TKX40kHz-GPRS\r\nTKX40CRY01ABC");
    WriteFile(dir / "empty.cry", "");
    WriteFile(dir / "plain.cry", PlainWithIdentifier("123"));
    ASSERT_EQ(::symlink("p5.ini", (dir / "link.ini").c_str()), 0);
    // Symlinks count as entries, which brings the extra files to 8 beside the varied texts.
    ASSERT_EQ(::symlink("a.cry", (dir / "link.cry").c_str()), 0);

    auto expected = [&](const edit::ListEntry& entry) {
        const std::string path = dir / entry.fileName;
        return edit::ListIdentifier(
            entry.encrypted
                ? config::IdentifierOf(ReadFileStart(path, config::kIdentifierReadLimit).data)
                      .value_or("")
                : FullReadIdentifier(ReadWholeFile(path).data));
    };
    ScratchReader scratch;
    const std::vector<edit::ListEntry> atOnce =
        ScanConfigurationFolder(dir.path(), scratch, std::size_t(-1));
    ASSERT_EQ(atOnce.size(), texts.size() + 8);
    for (const edit::ListEntry& entry : atOnce) {
        EXPECT_EQ(entry.identifier, expected(entry)) << entry.fileName;
    }
    std::vector<edit::ListEntry> later = ScanConfigurationFolder(dir.path(), scratch, 0);
    while (ReadNextIdentifiers(later, dir.path(), scratch, 7) > 0) {
    }
    for (const edit::ListEntry& entry : later) {
        EXPECT_EQ(entry.identifier, expected(entry)) << entry.fileName;
    }
}

TEST(ConfigurationFolder, FifteenAtOnceThenTwoAtATime) {
    test::TempDir dir;
    for (int i = 0; i < 20; ++i) {
        char id[13];
        // The zero-padded 12 digits make file 17 show "0000-0000-0017".
        std::snprintf(id, sizeof id, "%012d", i);
        WriteFile(dir / ("f" + std::to_string(i) + ".ini"), PlainWithIdentifier(id));
    }
    ScratchReader scratch;
    std::vector<edit::ListEntry> entries = ScanConfigurationFolder(dir.path(), scratch);
    ASSERT_EQ(entries.size(), 20u);
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(), [](auto& e) { return e.read; }), 15);
    for (std::size_t i = 15; i < 20; ++i) EXPECT_EQ(entries[i].identifier, edit::kUnreadIdentifier);

    // The 5 unread entries go 2, 2 and 1 per call, and the call after that reads none.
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
        // Entries 0 and 3 are already marked read, so the ticks must skip them.
        entries[i].read = i == 0 || i == 3;  // as a sort may leave them
        WriteFile(dir / entries[i].fileName,
                  PlainWithIdentifier("00000000000" + std::to_string(i)));
    }
    ScratchReader scratch;
    std::size_t from = 0;
    // Ticks: entries 1 and 2, then 4 and 5, then 6, then nothing.
    const std::vector<std::pair<int, std::size_t>> ticks{{2, 3}, {2, 6}, {1, 7}, {0, 7}};
    for (const auto& [read, stop] : ticks) {
        // After each tick, from points just past the last entry it read, so the next tick starts
        // there; every entry before from is read.
        EXPECT_EQ(ReadNextIdentifiers(entries, dir.path(), scratch, 2, &from), read);
        EXPECT_EQ(from, stop);
        for (std::size_t i = 0; i < from; ++i) EXPECT_TRUE(entries[i].read) << i;
    }
    EXPECT_EQ(entries[6].identifier, "0000-0000-0006");
}

}  // namespace
}  // namespace tkx::platform
