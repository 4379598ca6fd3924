/*
 * Tests MoveIntoFolder, which moves a file into a folder and reports through a MoveResult whether
 * it moved or was only copied, the errno, and the path it ended up at. Each case runs in a folder
 * on the source's own file system and, where /dev/shm is on another device, again across file
 * systems. For that, TMPDIR points there while the second TempDir is made. A FaultyFileSystem
 * installed by ScopedFileSystem makes the first unlink fail, which shows the
 * copied-but-not-removed result.
 */
#include "platform/MoveFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/FileSystem.h"
#include "support/FaultyFileSystem.h"
#include "support/Fixtures.h"
#include "support/TempDir.h"

namespace tkx::platform {
namespace {

namespace fs = std::filesystem;

// The file is created or truncated and written in binary mode, and a failure goes unchecked, so a
// later read in the test is what would catch it.
void Make(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

// A folder on another file system than the temporary folder, where the machine has one.
std::optional<std::string> OtherFileSystem(const std::string& beside) {
    // Compares st_dev of the given folder and of /dev/shm; a failed stat or the same device gives
    // nullopt, and the callers then skip the cross-file-system part.
    struct stat here {
    }, shm{};
    if (::stat(beside.c_str(), &here) != 0 || ::stat("/dev/shm", &shm) != 0) return std::nullopt;
    if (here.st_dev == shm.st_dev) return std::nullopt;
    return std::string("/dev/shm");
}

// Within one file system and across two: the file arrives whole under a free name and is gone
// from where it was; files already in the folder stay as they were.
TEST(MoveFile, MovesUnderAFreeNameAndNeverReplaces) {
    const test::TempDir from;
    const test::TempDir here;
    std::optional<test::TempDir> elsewhere;
    std::vector<std::string> folders{here.path()};
    // TMPDIR is set only around the construction of elsewhere and unset right after, so the
    // TempDirs made later go to the usual place again.
    if (const auto other = OtherFileSystem(from.path())) {
        ::setenv("TMPDIR", other->c_str(), 1);
        elsewhere.emplace();
        ::unsetenv("TMPDIR");
        folders.push_back(elsewhere->path());
    }
    for (const std::string& folder : folders) {
        SCOPED_TRACE(folder);
        Make(from / "a.ini", "first");
        // With a.ini free, the file keeps its own name.
        EXPECT_EQ(MoveIntoFolder(from / "a.ini", folder).path, folder + "/a.ini");
        Make(folder + "/a.2.ini", "there before");
        Make(from / "a.ini", "second");
        const MoveResult second = MoveIntoFolder(from / "a.ini", folder);
        EXPECT_TRUE(second.moved);
        EXPECT_EQ(second.error, 0);
        // a.ini and a.2.ini are taken, so the number goes before the extension and counts on past
        // the taken one: a.3.ini.
        EXPECT_EQ(second.path, folder + "/a.3.ini");
        EXPECT_FALSE(fs::exists(from / "a.ini"));
        EXPECT_EQ(test::ReadFile(folder + "/a.ini"), "first");
        EXPECT_EQ(test::ReadFile(folder + "/a.2.ini"), "there before");
        EXPECT_EQ(test::ReadFile(folder + "/a.3.ini"), "second");
        Make(from / "noext", "x");
        Make(folder + "/noext", "y");
        // A name without an extension gets the number appended: noext becomes noext.2.
        EXPECT_EQ(MoveIntoFolder(from / "noext", folder).path, folder + "/noext.2");
    }
    // The skip comes after the loop, so the same-file-system checks above have already run and
    // still count.
    if (folders.size() == 1) GTEST_SKIP() << "no second file system to move across";
}

TEST(MoveFile, AFailedMoveLeavesTheFile) {
    const test::TempDir from;
    const test::TempDir to;
    const MoveResult missing = MoveIntoFolder(from / "none.ini", to.path());
    EXPECT_FALSE(missing.moved);
    EXPECT_EQ(missing.error, ENOENT);
    Make(from / "a.ini", "kept");
    // A missing target folder gives ENOENT, like a missing source, and the source stays where it
    // was.
    const MoveResult noFolder = MoveIntoFolder(from / "a.ini", to / "none");
    EXPECT_FALSE(noFolder.moved);
    EXPECT_EQ(noFolder.error, ENOENT);
    EXPECT_EQ(test::ReadFile(from / "a.ini"), "kept");

    const auto other = OtherFileSystem(from.path());
    if (!other) GTEST_SKIP() << "no second file system to move across";
    ::setenv("TMPDIR", other->c_str(), 1);
    const test::TempDir elsewhere;
    ::unsetenv("TMPDIR");
    // The original cannot be removed after the copy: it stays, and the copy is said.
    test::FaultyFileSystem faulty({test::Call::Unlink, 1, EROFS});
    // The scope lives to the end of the test, so the fault covers the whole move: the copy is
    // made, the unlink of the source fails with EROFS, and the result reports copied with the
    // destination path.
    const ScopedFileSystem scoped(faulty);
    const MoveResult copied = MoveIntoFolder(from / "a.ini", elsewhere.path());
    EXPECT_FALSE(copied.moved);
    EXPECT_TRUE(copied.copied);
    EXPECT_EQ(copied.error, EROFS);
    EXPECT_EQ(copied.path, elsewhere / "a.ini");
    EXPECT_EQ(test::ReadFile(from / "a.ini"), "kept");
    EXPECT_EQ(test::ReadFile(elsewhere / "a.ini"), "kept");
}

}  // namespace
}  // namespace tkx::platform
