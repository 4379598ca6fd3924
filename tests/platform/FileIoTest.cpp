#include "platform/FileIo.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "platform/FileSystem.h"
#include "support/FaultyFileSystem.h"
#include "support/TempDir.h"

namespace tkx::platform {
namespace {

class FileIo : public testing::Test {
protected:
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        if (DIR* d = ::opendir(dir_.c_str())) {
            while (const dirent* e = ::readdir(d)) {
                const std::string name = e->d_name;
                if (name != "." && name != "..") names.push_back(name);
            }
            ::closedir(d);
        }
        return names;
    }

    std::string Path(const std::string& name) const { return dir_ + "/" + name; }

    tkx::test::TempDir temp_;
    const std::string& dir_ = temp_.path();
};

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

TEST_F(FileIo, WritesANewFileAndReadsItBack) {
    const std::string content("a\0b\r\n\xff", 6);
    EXPECT_TRUE(WriteFileSafely(Path("new.ini"), content).ok());
    EXPECT_EQ(ReadWholeFile(Path("new.ini")).data, content);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(ModeOf(Path("new.ini")), 0666 & ~mask);
    EXPECT_EQ(Entries(), std::vector<std::string>{"new.ini"});
}

TEST_F(FileIo, ReplacesAnOldFileKeepingItsPermissions) {
    ASSERT_TRUE(WriteFileSafely(Path("c.ini"), "old").ok());
    ::chmod(Path("c.ini").c_str(), 0640);
    EXPECT_TRUE(WriteFileSafely(Path("c.ini"), "new content").ok());
    EXPECT_EQ(ReadWholeFile(Path("c.ini")).data, "new content");
    EXPECT_EQ(ModeOf(Path("c.ini")), 0640u);
    EXPECT_EQ(Entries(), std::vector<std::string>{"c.ini"});
}

TEST_F(FileIo, ReadOnlyFileIsNotReplaced) {
    ASSERT_TRUE(WriteFileSafely(Path("ro.ini"), "old").ok());
    ::chmod(Path("ro.ini").c_str(), 0444);
    EXPECT_EQ(WriteFileSafely(Path("ro.ini"), "new").status, WriteStatus::NotReplaceable);
    EXPECT_EQ(ReadWholeFile(Path("ro.ini")).data, "old");
    EXPECT_EQ(Entries(), std::vector<std::string>{"ro.ini"});
}

TEST_F(FileIo, FailuresAreReportedAndLeaveNothingBehind) {
    ASSERT_EQ(::mkdir(Path("sub").c_str(), 0755), 0);
    EXPECT_EQ(WriteFileSafely(Path("sub"), "x").status, WriteStatus::Failed);
    EXPECT_EQ(WriteFileSafely(Path("missing/c.ini"), "x").status, WriteStatus::Failed);
    EXPECT_EQ(Entries(), std::vector<std::string>{"sub"});

    EXPECT_EQ(ReadWholeFile(Path("absent")).error, ENOENT);
    EXPECT_EQ(ReadWholeFile(dir_).error, EISDIR);
}

// A call that fails while an old file is replaced.
struct WriteFault {
    const char* name;
    test::Fault fault;
    WriteStatus status;
    int error;
    bool replaced;  // the new content is in place (the failure came after the rename)
};

void PrintTo(const WriteFault& c, std::ostream* os) { *os << c.name; }

class FileIoFault : public FileIo, public testing::WithParamInterface<WriteFault> {};

TEST_P(FileIoFault, KeepsTheOldFileAndLeavesNoTemporaryFile) {
    const WriteFault& c = GetParam();
    ASSERT_TRUE(WriteFileSafely(Path("c.ini"), "old").ok());
    test::FaultyFileSystem faulty(c.fault);
    WriteResult result;
    {
        ScopedFileSystem scope(faulty);
        result = WriteFileSafely(Path("c.ini"), std::string(1000, 'n'));
    }
    EXPECT_TRUE(faulty.Triggered());
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(ReadWholeFile(Path("c.ini")).data, c.replaced ? std::string(1000, 'n') : "old");
    EXPECT_EQ(Entries(), std::vector<std::string>{"c.ini"});
}

using test::Call;
using test::Fault;
INSTANTIATE_TEST_SUITE_P(
    Table, FileIoFault,
    testing::Values(
        WriteFault{
            "ReadOnlyFolder", {Call::Access, 1, EROFS}, WriteStatus::NotReplaceable, EROFS, false},
        WriteFault{"VanishedFolder", {Call::Access, 1, ENOENT}, WriteStatus::Failed, ENOENT, false},
        WriteFault{"NoRoomForTemporaryFile",
                   {Call::MakeTemporary, 1, ENOSPC},
                   WriteStatus::Failed,
                   ENOSPC,
                   false},
        WriteFault{"DiskFull", {Call::Write, 1, ENOSPC}, WriteStatus::Failed, ENOSPC, false},
        WriteFault{"ShortWriteThenFull",
                   {Call::Write, 1, ENOSPC, Fault::Short},
                   WriteStatus::Failed,
                   ENOSPC,
                   false},
        WriteFault{"WriteError", {Call::Write, 1, EIO}, WriteStatus::Failed, EIO, false},
        WriteFault{
            "PermissionsRefused", {Call::ChangeMode, 1, EPERM}, WriteStatus::Failed, EPERM, false},
        WriteFault{"FsyncFails", {Call::Sync, 1, EIO}, WriteStatus::Failed, EIO, false},
        WriteFault{"CloseFails", {Call::Close, 1, EIO}, WriteStatus::Failed, EIO, false},
        WriteFault{"RenameFails", {Call::Rename, 1, EROFS}, WriteStatus::Failed, EROFS, false},
        // Once renamed the new file stands; a folder that cannot be flushed is still reported.
        WriteFault{"FolderFsyncFails", {Call::Sync, 2, EIO}, WriteStatus::Failed, EIO, true}));

}  // namespace
}  // namespace tkx::platform
