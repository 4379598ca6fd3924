#include "platform/WriteJournal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "support/Fixtures.h"
#include "support/TempDir.h"

namespace tkx::platform {
namespace {

const JournalEntry kSaved{JournalTarget::File, "/home/tech/saved.ini", "0123-4567-89AB", true, 0};

TEST(WriteJournal, LinesSayWhenWhatWhereAndWhy) {
    const std::time_t when = 1765577400;  // 2025-12-12 22:10:00 UTC
    EXPECT_EQ(JournalLine(kSaved, when),
              "2025-12-12T22:10:00Z\tfile\t/home/tech/saved.ini\t0123-4567-89AB\tok\t\n");
    EXPECT_EQ(
        JournalLine({JournalTarget::Disk, "/media/usb/clock.txt", "0000-0000-0000", false, ENOSPC},
                    when),
        "2025-12-12T22:10:00Z\tdisk\t/media/usb/clock.txt\t0000-0000-0000\tfailed\t"
        "No space left on device\n");
    // A name holding a TAB, a line end or a backslash stays one line of six columns.
    EXPECT_EQ(JournalLine({JournalTarget::File, "/a\tb\nc\\d\x1b.ini", "", false, 0}, when),
              "2025-12-12T22:10:00Z\tfile\t/a\\tb\\nc\\\\d\\033.ini\t\tfailed\t\n");
}

TEST(WriteJournal, PathFromTheStateFolder) {
    const char* oldState = std::getenv("XDG_STATE_HOME");
    const std::string keptState = oldState ? oldState : "";
    const char* oldHome = std::getenv("HOME");
    const std::string keptHome = oldHome ? oldHome : "";
    ::setenv("HOME", "/home/tech", 1);
    ::setenv("XDG_STATE_HOME", "/var/state", 1);
    EXPECT_EQ(JournalPath(), "/var/state/Varnex/tkx40cfg.log");
    ::setenv("XDG_STATE_HOME", "relative", 1);  // to be ignored
    EXPECT_EQ(JournalPath(), "/home/tech/.local/state/Varnex/tkx40cfg.log");
    ::unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(JournalPath(), "/home/tech/.local/state/Varnex/tkx40cfg.log");
    ::unsetenv("HOME");
    EXPECT_EQ(JournalPath(), "");
    ::setenv("HOME", keptHome.c_str(), 1);
    if (oldState) ::setenv("XDG_STATE_HOME", keptState.c_str(), 1);
}

TEST(WriteJournal, AppendsMakingItsFoldersAndRotatesAtOneMebibyte) {
    const test::TempDir dir;
    const std::string journal = dir / "state/Varnex/tkx40cfg.log";
    AppendToJournal(kSaved, journal);
    AppendToJournal({JournalTarget::Disk, "/media/usb", "0123-4567-89AB", true, 0}, journal);
    const std::string two = test::ReadFile(journal);
    EXPECT_EQ(std::count(two.begin(), two.end(), '\n'), 2);
    EXPECT_NE(two.find("\tfile\t/home/tech/saved.ini\t"), std::string::npos);
    EXPECT_NE(two.find("\tdisk\t/media/usb\t"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(journal.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A line that still fits is appended; the next one that would pass 1 MiB starts a new
    // journal, the full one becoming .1 (an older .1 goes).
    const std::size_t line = JournalLine(kSaved, 0).size();
    test::WriteFile(journal + ".1", "older");
    test::WriteFile(journal, std::string(kJournalLimit - line, 'x'));
    AppendToJournal(kSaved, journal);
    EXPECT_EQ(std::filesystem::file_size(journal), kJournalLimit);
    EXPECT_EQ(test::ReadFile(journal + ".1"), "older");
    AppendToJournal(kSaved, journal);
    EXPECT_EQ(std::filesystem::file_size(journal + ".1"), kJournalLimit);
    EXPECT_EQ(std::filesystem::file_size(journal), line);
}

// Whatever stands in the way, the window goes on: no hang, no crash, nothing thrown.
TEST(WriteJournal, FailuresAreIgnoredAndNothingBlocks) {
    const test::TempDir dir;
    const std::string fifo = dir / "fifo.log";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    AppendToJournal(kSaved, fifo);  // no reader: would block a plain open
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));

    test::WriteFile(dir / "file", "x");
    AppendToJournal(kSaved, dir / "file/Varnex/tkx40cfg.log");  // a file where a folder should be
    EXPECT_EQ(test::ReadFile(dir / "file"), "x");
    std::filesystem::create_directories(dir / "folder.log");
    AppendToJournal(kSaved, dir / "folder.log");
    AppendToJournal(kSaved, "");
}

}  // namespace
}  // namespace tkx::platform
