#include "platform/FileIo.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/TemporaryFiles.h"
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

// The replaced file keeps its owner and group (the tests run as root, who may give any), and a
// second hard link to the old file keeps the old content: the file is replaced, not written into.
TEST_F(FileIo, ReplacingKeepsOwnerAndGroupAndBreaksHardLinks) {
    ASSERT_TRUE(WriteFileSafely(Path("c.ini"), "old").ok());
    ASSERT_EQ(::link(Path("c.ini").c_str(), Path("other.ini").c_str()), 0);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(Path("c.ini").c_str(), 12345, 23456), 0);
    }
    struct stat before {};
    ::stat(Path("c.ini").c_str(), &before);
    EXPECT_TRUE(WriteFileSafely(Path("c.ini"), "new").ok());
    struct stat after {};
    ::stat(Path("c.ini").c_str(), &after);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(ReadWholeFile(Path("c.ini")).data, "new");
    EXPECT_EQ(ReadWholeFile(Path("other.ini")).data, "old");
    EXPECT_EQ(after.st_nlink, 1u);
}

// Temporary files and staging folders that a killed write left go with the next write into the
// folder; those whose writer still runs (it holds their lock), however old, and names that only
// look alike stay, as does one made a moment ago (its writer may be about to lock it).
TEST_F(FileIo, TheNextWriteRemovesLeftoversWhoseWriterIsGone) {
    const auto age = [&](const std::string& name) {
        const struct timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
        ::utimensat(AT_FDCWD, Path(name).c_str(), times, 0);
    };
    const auto make = [&](const std::string& name, bool old) {
        std::ofstream(Path(name)) << "left";
        if (old) age(name);
    };
    const auto makeStaging = [&](const std::string& name) {
        std::filesystem::create_directory(Path(name));
        std::ofstream(Path(name + "/TKX40G_000000000001.ini")) << "prepared";
        age(name);
    };
    make(".config.ini.tkx40-Ab12Cd", true);
    make(".out.ini.tkx40-zzzzzz", true);
    make(".clock.txt.tkx40-XyZ789", false);  // fresh
    make(".profile.backup", true);           // not ours
    make(".a.tkx40-abc", true);              // not of mkstemp's length
    make(".long.ini.tkx40-Run001", true);    // a write that runs for an hour now
    makeStaging(".tkx40-batch-Gone01");
    makeStaging(".tkx40-batch-Run002");
    std::vector<int> held;
    for (const char* name : {".long.ini.tkx40-Run001", ".tkx40-batch-Run002"}) {
        held.push_back(::open(Path(name).c_str(), O_RDONLY | O_CLOEXEC));
        ASSERT_EQ(HoldAsWriter(held.back()), 0);
    }
    ASSERT_TRUE(WriteFileSafely(Path("c.ini"), "new").ok());
    for (const int fd : held) ::close(fd);
    std::vector<std::string> names = Entries();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".a.tkx40-abc", ".clock.txt.tkx40-XyZ789",
                                               ".long.ini.tkx40-Run001", ".profile.backup",
                                               ".tkx40-batch-Run002", "c.ini"}));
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
    EXPECT_EQ(WriteFileSafely(Path("sub"), "x").status, WriteStatus::NotAFile);
    EXPECT_EQ(WriteFileSafely(Path("missing/c.ini"), "x").status, WriteStatus::Failed);
    EXPECT_EQ(Entries(), std::vector<std::string>{"sub"});

    EXPECT_EQ(ReadWholeFile(Path("absent")).error, ENOENT);
}

// Input files: only regular files are read, never more than the limit, and nothing blocks.
TEST_F(FileIo, ReadsOnlyRegularFilesOfASaneSize) {
    ASSERT_EQ(::mkfifo(Path("fifo.ini").c_str(), 0644), 0);  // no writer: a blocking open hangs
    ASSERT_EQ(::symlink("fifo.ini", Path("link.ini").c_str()), 0);
    std::ofstream(Path("big.ini")) << std::string(kTextFileLimit + 1, 'x');
    std::ofstream(Path("full.ini")) << std::string(kTextFileLimit, 'x');
    struct Case {
        std::string path;
        ReadStatus whole;
        ReadStatus start;  // the first 10 bytes
    };
    for (const Case& c : std::vector<Case>{
             {Path("fifo.ini"), ReadStatus::NotAFile, ReadStatus::NotAFile},
             {Path("link.ini"), ReadStatus::NotAFile, ReadStatus::NotAFile},
             {"/dev/zero", ReadStatus::NotAFile, ReadStatus::NotAFile},
             {"/dev/urandom", ReadStatus::NotAFile, ReadStatus::NotAFile},
             {dir_, ReadStatus::NotAFile, ReadStatus::NotAFile},
             {Path("big.ini"), ReadStatus::TooLarge, ReadStatus::Ok},
             {Path("full.ini"), ReadStatus::Ok, ReadStatus::Ok},
             {Path("absent"), ReadStatus::Failed, ReadStatus::Failed},
         }) {
        const ReadResult whole = ReadWholeFile(c.path);
        EXPECT_EQ(whole.status, c.whole) << c.path;
        EXPECT_EQ(whole.data.size(), c.whole == ReadStatus::Ok ? kTextFileLimit : 0) << c.path;
        const ReadResult start = ReadFileStart(c.path, 10);
        EXPECT_EQ(start.status, c.start) << c.path;
        EXPECT_EQ(start.data, c.start == ReadStatus::Ok ? "xxxxxxxxxx" : "") << c.path;
    }
    EXPECT_EQ(ReadFailureText(ReadWholeFile(Path("fifo.ini"))), "not a regular file");
    EXPECT_EQ(ReadFailureText(ReadWholeFile(Path("big.ini"))),
              "larger than 1048576 bytes, more than a configuration text can hold");
}

// A name its folder has just listed is read by its name in the open folder. A name listed as a
// regular file is not followed through a link put in its place, a FIFO there gives nothing
// without waiting, and a file that fills the first piece is looked at before more is read.
TEST_F(FileIo, ReadsListedNamesInTheirOpenFolder) {
    std::ofstream(Path("small.ini")) << "small text";
    std::ofstream(Path("piece.ini")) << std::string(4096, 'x');
    std::ofstream(Path("more.ini")) << std::string(5000, 'x');
    std::ofstream(Path("full.ini")) << std::string(kTextFileLimit, 'x');
    std::ofstream(Path("big.ini")) << std::string(kTextFileLimit + 1, 'x');
    ASSERT_EQ(::symlink("small.ini", Path("link.ini").c_str()), 0);
    ASSERT_EQ(::mkfifo(Path("fifo.ini").c_str(), 0644), 0);
    const int folder = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    struct Case {
        std::string name;
        ListedAs listed;
        ReadStatus whole;
        std::size_t wholeSize;
        ReadStatus start;  // the first 10 bytes
    };
    for (const Case& c : std::vector<Case>{
             {"small.ini", ListedAs::File, ReadStatus::Ok, 10, ReadStatus::Ok},
             {"piece.ini", ListedAs::File, ReadStatus::Ok, 4096, ReadStatus::Ok},
             {"more.ini", ListedAs::File, ReadStatus::Ok, 5000, ReadStatus::Ok},
             {"full.ini", ListedAs::File, ReadStatus::Ok, kTextFileLimit, ReadStatus::Ok},
             {"big.ini", ListedAs::File, ReadStatus::TooLarge, 0, ReadStatus::Ok},
             {"link.ini", ListedAs::File, ReadStatus::Failed, 0, ReadStatus::Failed},
             {"link.ini", ListedAs::LookedAtFile, ReadStatus::Ok, 10, ReadStatus::Ok},
             {"fifo.ini", ListedAs::File, ReadStatus::Ok, 0, ReadStatus::Ok},
             {"fifo.ini", ListedAs::LookedAtFile, ReadStatus::NotAFile, 0, ReadStatus::NotAFile},
             {"absent.ini", ListedAs::File, ReadStatus::Failed, 0, ReadStatus::Failed},
         }) {
        const std::string what = c.name + (c.listed == ListedAs::File ? " (file)" : " (looked at)");
        const ReadResult whole = ReadListedWholeFile(folder, c.name, c.listed);
        EXPECT_EQ(whole.status, c.whole) << what;
        EXPECT_EQ(whole.data.size(), c.wholeSize) << what;
        EXPECT_EQ(whole.data, ReadWholeFile(Path(c.name)).data.substr(0, c.wholeSize)) << what;
        const ReadResult start = ReadListedFileStart(folder, c.name, c.listed, 10);
        EXPECT_EQ(start.status, c.start) << what;
        EXPECT_EQ(start.data, ReadFileStart(Path(c.name), 10).data.substr(0, start.data.size()))
            << what;
    }
    EXPECT_EQ(ReadListedWholeFile(folder, "link.ini", ListedAs::File).error, ELOOP);
    ::close(folder);
}

// A file that grows after it was looked at is still cut at the limit.
TEST_F(FileIo, AFileWhoseSizeIsNotKnownIsReadUpToTheLimit) {
    const ReadResult status = ReadWholeFile("/proc/self/status", 10);
    EXPECT_EQ(status.status, ReadStatus::TooLarge);
    EXPECT_TRUE(ReadWholeFile("/proc/self/status").ok());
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
        // The old file's state cannot be learnt: its mode would be lost, so nothing is written.
        WriteFault{"StatFails", {Call::Stat, 1, EACCES}, WriteStatus::Failed, EACCES, false},
        WriteFault{"StatFailsOnSecondLook", {Call::Stat, 2, EIO}, WriteStatus::Failed, EIO, false},
        // Once renamed the new file stands; a folder that cannot be flushed says so.
        WriteFault{"FolderOpenFails", {Call::Open, 1, EIO}, WriteStatus::NotDurable, EIO, true},
        WriteFault{"FolderFsyncFails", {Call::Sync, 2, EIO}, WriteStatus::NotDurable, EIO, true},
        WriteFault{"FolderCloseFails", {Call::Close, 2, EIO}, WriteStatus::NotDurable, EIO, true}));

// A process killed at any call of a save: the disk from then on is what the calls before it left
// (every call from that one on fails). The file is always the complete old or the complete new
// content, and the result says which.
TEST_F(FileIo, AKillAtEveryCallLeavesTheOldOrTheNewFile) {
    const std::string next(1000, 'n');
    for (int call = 1;; ++call) {
        ASSERT_TRUE(WriteFileSafely(Path("c.ini"), "old").ok());
        ::chmod(Path("c.ini").c_str(), 0640);
        test::FaultyFileSystem faulty({Call::Any, call, EIO, Fault::FailsAfter});
        WriteResult result;
        {
            ScopedFileSystem scope(faulty);
            result = WriteFileSafely(Path("c.ini"), next);
        }
        const std::string now = ReadWholeFile(Path("c.ini")).data;
        EXPECT_TRUE(now == "old" || now == next) << call;
        EXPECT_EQ(now == next, result.status == WriteStatus::NotDurable || result.ok()) << call;
        EXPECT_EQ(ModeOf(Path("c.ini")), 0640u) << call;
        if (!faulty.Triggered()) break;
        EXPECT_FALSE(result.ok()) << call;
    }
}

}  // namespace
}  // namespace tkx::platform
