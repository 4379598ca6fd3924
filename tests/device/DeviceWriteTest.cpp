/*
 * Tests WriteToDevice, which puts config.ini (the record's WriteText) and clock.txt (the text
 * "clock file") into a folder. A run must succeed and replace files from a previous run, leave
 * everything as it was when a file is read-only, and leave no temporary files behind.
 * FaultyFileSystem, installed through ScopedFileSystem only around the call, makes the nth call of
 * one kind fail. The tests then check the two message texts, the error and its path, and what each
 * file holds. A final loop pulls the device at every call in turn.
 */
#include "device/DeviceWrite.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "config/ConfigWriter.h"
#include "platform/FileIo.h"
#include "platform/FileSystem.h"
#include "support/FaultyFileSystem.h"
#include "support/TempDir.h"

namespace tkx::exporting {
namespace {

using test::Call;
using test::Fault;

// The advice shown after a failure before any file was replaced; the long form adds a second line
// after CR LF.
const std::string kShortAdvice = "Проверьте отсутствие запрета записи";
const std::string kLongAdvice = "Проверьте отсутствие запрета записи\r\nи наличие свободного места";

// A reset record whose identifier alone is set, so two records give two different config texts.
config::T_GK_OKM_Command Record(const std::string& identifier) {
    config::T_GK_OKM_Command record;
    record.ResetToDefaults();
    record.At(config::Item::Identifier).Text[0] = identifier;
    return record;
}

class DeviceWrite : public testing::Test {
protected:
    // A missing file reads as empty data, which the fault test relies on when there is no
    // clock.txt.
    std::string Read(const char* name) const { return platform::ReadWholeFile(disk_ / name).data; }
    // The folder's names without "." and "..", sorted, so a leftover temporary file shows up as an
    // extra entry.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        if (DIR* d = ::opendir(disk_.path().c_str())) {
            while (const dirent* e = ::readdir(d)) {
                const std::string name = e->d_name;
                if (name != "." && name != "..") names.push_back(name);
            }
            ::closedir(d);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // Old files from an earlier write.
    void WriteOldFiles() {
        ASSERT_TRUE(platform::WriteFileSafely(disk_ / "config.ini", "old config").ok());
        ASSERT_TRUE(platform::WriteFileSafely(disk_ / "clock.txt", "old clock").ok());
    }

    test::TempDir disk_;
    // Kept in sorted order so it compares directly with Entries().
    const std::vector<std::string> bothFiles_{"clock.txt", "config.ini"};
};

// The second run writes into the same folder through a path with a trailing slash, and must
// replace both files, including a clock.txt that was changed in between.
TEST_F(DeviceWrite, WritesBothFilesAndASecondRunReplacesThem) {
    const config::T_GK_OKM_Command first = Record("0123456789AB");
    const DeviceWriteResult result = WriteToDevice(first, disk_.path());
    EXPECT_TRUE(result.written);
    EXPECT_EQ(result.first, "Операция выполнена");
    EXPECT_EQ(result.second, "Файлы успешно записаны в устройство");
    EXPECT_EQ(Read("config.ini"), config::WriteText(first));
    EXPECT_EQ(Read("clock.txt"), "clock file");
    EXPECT_EQ(Entries(), bothFiles_);

    ASSERT_TRUE(platform::WriteFileSafely(disk_ / "clock.txt", "other").ok());
    const config::T_GK_OKM_Command second = Record("BA9876543210");
    EXPECT_TRUE(WriteToDevice(second, disk_.path() + "/").written);
    EXPECT_EQ(Read("config.ini"), config::WriteText(second));
    EXPECT_EQ(Read("clock.txt"), "clock file");
    EXPECT_EQ(Entries(), bothFiles_);
}

// Whichever file is read-only, neither file changes, so the check comes before anything is
// replaced. Mode 0644 is restored afterwards so the next round and the removal of the folder still
// work.
TEST_F(DeviceWrite, ReadOnlyFileIsLeftAloneWithTheShortAdvice) {
    for (const char* readOnly : {"config.ini", "clock.txt"}) {
        WriteOldFiles();
        ::chmod((disk_ / readOnly).c_str(), 0444);
        const DeviceWriteResult result = WriteToDevice(Record("1"), disk_.path());
        EXPECT_FALSE(result.written);
        EXPECT_EQ(result.first, "Ошибка записи в файл\r\n" + (disk_ / readOnly));
        EXPECT_EQ(result.second, kShortAdvice);
        EXPECT_EQ(Read("config.ini"), "old config");
        EXPECT_EQ(Read("clock.txt"), "old clock");
        EXPECT_EQ(Entries(), bothFiles_);
        ::chmod((disk_ / readOnly).c_str(), 0644);
    }
}

// What the error window recommends: the two texts of a failure before any file was replaced, or
// what the disk holds after one that came later.
enum class Advice { Short, Long, NewConfigOldClock, NewConfigNoClock, BothNew };

// A call that fails while the device is written, and what the disk holds afterwards.
struct DeviceFault {
    const char* name;
    Fault fault;
    const char* path;  // the file the error window names
    Advice advice = Advice::Long;
    bool newConfig = false;  // config.ini holds the new text (else the old one)
    bool newClock = false;
    bool diskGone = false;  // the temporary files could not be removed either
    bool hadClock = true;   // an old clock.txt was there
};

void PrintTo(const DeviceFault& c, std::ostream* os) { *os << c.name; }

// The fixture's folder and helpers, with a DeviceFault as the parameter.
class DeviceWriteFault : public DeviceWrite, public testing::WithParamInterface<DeviceFault> {};

// The two early-failure cases are built directly with written false, the file path and error 0;
// the error is checked apart from this. The later states come from HalfWrittenFailure.
DeviceWriteResult Expected(const std::string& path, Advice advice) {
    switch (advice) {
        case Advice::Short:
            return {false, "Ошибка записи в файл\r\n" + path, kShortAdvice, path, 0};
        case Advice::Long:
            return {false, "Ошибка записи в файл\r\n" + path, kLongAdvice, path, 0};
        case Advice::NewConfigOldClock:
            return HalfWrittenFailure(path, DeviceFiles::NewConfigOldClock);
        case Advice::NewConfigNoClock:
            return HalfWrittenFailure(path, DeviceFiles::NewConfigNoClock);
        case Advice::BothNew:
            return HalfWrittenFailure(path, DeviceFiles::BothNewUnconfirmed);
    }
    return {};
}

TEST_P(DeviceWriteFault, TheMessageSaysWhatTheDiskHolds) {
    const DeviceFault& c = GetParam();
    WriteOldFiles();
    // hadClock false starts from a folder that holds only the old config.ini.
    if (!c.hadClock) ::unlink((disk_ / "clock.txt").c_str());
    const config::T_GK_OKM_Command record = Record("0123456789AB");
    test::FaultyFileSystem faulty(c.fault);
    DeviceWriteResult result;
    {
        // The faulty file system is in force only for the write itself, so Read and Entries
        // afterwards use the real one.
        platform::ScopedFileSystem scope(faulty);
        result = WriteToDevice(record, disk_.path());
    }
    // A case whose fault was never reached would prove nothing, so each must trigger.
    EXPECT_TRUE(faulty.Triggered());
    const DeviceWriteResult expected = Expected(disk_ / c.path, c.advice);
    EXPECT_FALSE(result.written);
    EXPECT_EQ(result.first, expected.first);
    EXPECT_EQ(result.second, expected.second);
    // The system's reason goes with the file it concerns: a medium that gives back other bytes
    // than were written is an input/output error.
    EXPECT_EQ(result.path, expected.path);
    EXPECT_EQ(result.error, c.fault.error != 0 ? c.fault.error : EIO);
    EXPECT_EQ(Read("config.ini"), c.newConfig ? config::WriteText(record) : "old config");
    EXPECT_EQ(Read("clock.txt"), c.newClock ? "clock file" : c.hadClock ? "old clock" : "");
    // When the temporary files could not be removed, extra entries are expected and the listing is
    // not checked.
    if (!c.diskGone) {
        EXPECT_EQ(Entries(),
                  c.hadClock || c.newClock ? bothFiles_ : std::vector<std::string>{"config.ini"});
    }
}

// Both new files are complete on the disk before either old one is replaced: every failure up to
// the first rename leaves both old files.
INSTANTIATE_TEST_SUITE_P(
    Table, DeviceWriteFault,
    testing::Values(
        DeviceFault{"WriteProtectedDisk", {Call::Access, 1, EROFS}, "config.ini", Advice::Short},
        DeviceFault{"DiskGoneBeforeWriting", {Call::Access, 1, ENOENT}, "config.ini"},
        DeviceFault{"ConfigDiskFull", {Call::Write, 1, ENOSPC}, "config.ini"},
        DeviceFault{"ConfigShortWrite", {Call::Write, 1, ENOSPC, Fault::Short}, "config.ini"},
        DeviceFault{"ConfigFsync", {Call::Sync, 1, EIO}, "config.ini"},
        DeviceFault{"ConfigClose", {Call::Close, 1, EIO}, "config.ini"},
        DeviceFault{"ConfigDiskPulled",
                    {Call::Write, 1, ENODEV, Fault::FailsAfter},
                    "config.ini",
                    Advice::Long,
                    false,
                    false,
                    true},
        DeviceFault{"ClockNoRoom", {Call::MakeTemporary, 2, ENOSPC}, "clock.txt"},
        DeviceFault{"ClockWrite", {Call::Write, 2, EIO}, "clock.txt"},
        DeviceFault{"ClockFsync", {Call::Sync, 2, EIO}, "clock.txt"},
        DeviceFault{"ClockDiskPulled",
                    {Call::MakeTemporary, 2, EIO, Fault::FailsAfter},
                    "clock.txt",
                    Advice::Long,
                    false,
                    false,
                    true},
        DeviceFault{"ConfigRename", {Call::Rename, 1, EROFS}, "config.ini"},
        // From the first rename on, the message says which files are new.
        DeviceFault{
            "ClockRename", {Call::Rename, 2, EIO}, "clock.txt", Advice::NewConfigOldClock, true},
        DeviceFault{"ClockRenameWithoutOldClock",
                    {Call::Rename, 2, EIO},
                    "clock.txt",
                    Advice::NewConfigNoClock,
                    true,
                    false,
                    false,
                    false},
        DeviceFault{"FolderSync", {Call::Sync, 3, EIO}, "config.ini", Advice::BothNew, true, true},
        DeviceFault{"FileSystemSync",
                    {Call::SyncFileSystem, 1, EIO},
                    "config.ini",
                    Advice::BothNew,
                    true,
                    true},
        DeviceFault{
            "ReadBackFails", {Call::Read, 1, EIO}, "config.ini", Advice::BothNew, true, true},
        DeviceFault{"ReadBackDiffers",
                    {Call::Read, 1, 0, Fault::Corrupts},
                    "config.ini",
                    Advice::BothNew,
                    true,
                    true}));

// A device pulled out (or the process killed) at any call of the write: every call from that one
// on fails. Each file is the complete old or the complete new one, and the message says which.
TEST_F(DeviceWrite, PulledAtEveryCallTheMessageSaysWhatTheDiskHolds) {
    const config::T_GK_OKM_Command record = Record("0123456789AB");
    const std::string text = config::WriteText(record);
    const std::string configPath = disk_ / "config.ini";
    const std::string clockPath = disk_ / "clock.txt";
    // Raises the failing call by one each round until a run finishes without reaching it; the old
    // files are written again at the start of each round.
    for (int call = 1;; ++call) {
        WriteOldFiles();
        // Call::Any counts calls of every kind, and FailsAfter makes the chosen call and all later
        // ones fail, as a pulled device would.
        test::FaultyFileSystem faulty({Call::Any, call, ENODEV, Fault::FailsAfter});
        DeviceWriteResult result;
        {
            platform::ScopedFileSystem scope(faulty);
            result = WriteToDevice(record, disk_.path());
        }
        const std::string config = Read("config.ini");
        const std::string clock = Read("clock.txt");
        // Each file must be the complete old or the complete new one, never a mix or a partial
        // text.
        ASSERT_TRUE(config == text || config == "old config") << call;
        ASSERT_TRUE(clock == "clock file" || clock == "old clock") << call;
        const bool newConfig = config == text;
        const bool newClock = clock == "clock file";
        ASSERT_TRUE(newConfig || !newClock) << call;  // config.ini is always replaced first
        // A run that never reached the failing call completed the write, which ends the loop.
        if (!faulty.Triggered()) {
            EXPECT_TRUE(result.written);
            break;
        }
        EXPECT_FALSE(result.written) << call;
        // No new config gives either advice. A new config with the old clock gives the
        // NewConfigOldClock text, and both new files give the BothNewUnconfirmed text.
        if (!newConfig) {
            EXPECT_TRUE(result.second == kLongAdvice || result.second == kShortAdvice) << call;
        } else if (!newClock) {
            EXPECT_EQ(result.second,
                      HalfWrittenFailure(clockPath, DeviceFiles::NewConfigOldClock).second)
                << call;
        } else {
            EXPECT_EQ(result.second,
                      HalfWrittenFailure(configPath, DeviceFiles::BothNewUnconfirmed).second)
                << call;
        }
    }
}

}  // namespace
}  // namespace tkx::exporting
