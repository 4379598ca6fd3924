// The Windows side of the platform layer, run under Wine: wide names, the safe write's refusals,
// the folder listing's own matching, the registry store and the folders the program uses.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, whose types it uses.
#include <dbt.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>

#include "config/AsciiCase.h"
#include "platform/ConfigurationFolder.h"
#include "platform/FileIo.h"
#include "platform/FileSystem.h"
#include "platform/ProgramFolder.h"
#include "platform/ProgramSettingsStore.h"
#include "platform/StopSignals.h"
#include "platform/UserFolders.h"
#include "platform/WriteJournal.h"
#include "platform/windows/RegistryKey.h"
#include "platform/windows/WideText.h"
#include "support/TempDir.h"

namespace {

using namespace tkx;
namespace fs = std::filesystem;

// Reads through the standard library with the wide form of the name, so the check does not depend
// on the platform's own reader.
std::string ReadDirectly(const std::string& path) {
    std::ifstream in(fs::path(platform::windows::Wide(path)), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(WindowsFiles, CyrillicNamesWithBlanksAreWrittenAndReadWhole) {
    test::TempDir dir;
    const std::string folder = dir / "Папка с конфигурациями";
    ASSERT_TRUE(fs::create_directory(fs::path(platform::windows::Wide(folder))));
    const std::string path = folder + "/Подстанция №1.ini";
    ASSERT_TRUE(platform::WriteFileSafely(path, "first").ok());
    // The second write replaces the first file in place.
    ASSERT_TRUE(platform::WriteFileSafely(path, "second text").ok());
    EXPECT_EQ(ReadDirectly(path), "second text");
    const platform::ReadResult read = platform::ReadWholeFile(path);
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.data, "second text");
    // Nothing but the file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(platform::windows::Wide(folder))),
                            fs::directory_iterator()),
              1);
}

TEST(WindowsFiles, AReadOnlyFileIsNeverReplaced) {
    test::TempDir dir;
    const std::string path = dir / "защищён.cry";
    ASSERT_TRUE(platform::WriteFileSafely(path, "old").ok());
    ASSERT_TRUE(
        ::SetFileAttributesW(platform::windows::WidePath(path).c_str(), FILE_ATTRIBUTE_READONLY));
    const platform::WriteResult written = platform::WriteFileSafely(path, "new");
    EXPECT_EQ(written.status, platform::WriteStatus::NotReplaceable);
    // CheckReplaceable must refuse before any write is tried, just as the write itself does.
    EXPECT_EQ(platform::CheckReplaceable(path).status, platform::WriteStatus::NotReplaceable);
    EXPECT_EQ(ReadDirectly(path), "old");
    ::SetFileAttributesW(platform::windows::WidePath(path).c_str(), FILE_ATTRIBUTE_NORMAL);
}

// MoveFileExW itself would replace the read-only file (Wine does): the rename refuses it.
TEST(WindowsFiles, TheRenameNeverReplacesAReadOnlyFile) {
    test::TempDir dir;
    const std::string target = dir / "цель.ini";
    ASSERT_TRUE(platform::WriteFileSafely(target, "old").ok());
    ASSERT_TRUE(platform::WriteFileSafely(dir / "new.ini", "new").ok());
    ASSERT_TRUE(
        ::SetFileAttributesW(platform::windows::WidePath(target).c_str(), FILE_ATTRIBUTE_READONLY));
    errno = 0;
    // On refusal the rename must return -1 and set errno to EACCES, as a POSIX rename would.
    EXPECT_EQ(platform::RealFileSystem().Rename(dir / "new.ini", target), -1);
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(ReadDirectly(target), "old");
    ::SetFileAttributesW(platform::windows::WidePath(target).c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(WindowsFiles, AFolderIsNoFileToRead) {
    test::TempDir dir;
    // Both the reader and the safe write must name a folder as such, not report a generic failure.
    EXPECT_EQ(platform::ReadWholeFile(dir.path()).status, platform::ReadStatus::NotAFile);
    EXPECT_EQ(platform::WriteFileSafely(dir.path(), "x").status, platform::WriteStatus::NotAFile);
}

// "*.cry" would also find "b.crypt" by its short name B~1.CRY: the long names are matched.
TEST(WindowsFolderListing, OnlyLongNamesWithTheExtensionsAreListed) {
    test::TempDir dir;
    // The expected lists show the matching rules. "c.INI" and "Ж ж.ini" count despite case and
    // blank, "d.inix" and "b.crypt" do not, and the folder "f.cry" is skipped.
    for (const char* name : {"a.cry", "b.crypt", "c.INI", "d.inix", "Ж ж.ini", "e.txt"}) {
        ASSERT_TRUE(platform::WriteFileSafely(dir / name, "x").ok()) << name;
    }
    ASSERT_TRUE(fs::create_directory(fs::path(platform::windows::Wide(dir / "f.cry"))));
    int error = 0;
    platform::ConfigurationFiles files = platform::ListConfigurationFiles(dir.path(), &error);
    EXPECT_EQ(error, 0);
    // Only the plain list is sorted, since the listing's order is not fixed; the encrypted list
    // holds a single name.
    std::sort(files.plain.begin(), files.plain.end());
    EXPECT_EQ(files.encrypted, std::vector<std::string>{"a.cry"});
    EXPECT_EQ(files.plain, (std::vector<std::string>{"c.INI", "Ж ж.ini"}));
}

TEST(WindowsFolderListing, IdentifiersAreReadFromListedFiles) {
    test::TempDir dir;
    std::ifstream sample(TKX40_FIXTURES "/sample.ini", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(sample), {}};
    // An empty fixture would make the scan test nothing.
    ASSERT_FALSE(text.empty());
    ASSERT_TRUE(platform::WriteFileSafely(dir / "Станция 1.ini", text).ok());
    platform::ScratchReader scratch;
    const auto entries = platform::ScanConfigurationFolder(dir.path(), scratch);
    ASSERT_EQ(entries.size(), 1u);
    // The one entry must have been read, not merely listed.
    EXPECT_TRUE(entries[0].read);
    EXPECT_NE(entries[0].identifier, "0000-0000-0000");
}

class WindowsSettings : public ::testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    // Runs before and after each test, so every test starts with no stored settings under either
    // root and leaves none behind.
    static void Clear() {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, platform::windows::kSettingsSubKey);
        ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, platform::windows::kSettingsSubKey);
    }
};

TEST_F(WindowsSettings, StoredSettingsAreReadBackFromTheUsersKey) {
    edit::TParamWork settings = platform::LoadProgramSettings();
    settings.saveFolder = "C:/Конфигурации с пробелом/";
    // Storing writes under the user's root, as the Exists check on HKEY_CURRENT_USER confirms.
    ASSERT_TRUE(platform::StoreProgramSettings(settings));
    EXPECT_TRUE(platform::windows::RegistryKey::Exists(HKEY_CURRENT_USER));
    EXPECT_EQ(platform::LoadProgramSettings().saveFolder, settings.saveFolder);
}

// Settings of an earlier install for the whole machine carry over while the user has none.
TEST_F(WindowsSettings, TheMachinesKeyIsReadWhileTheUserHasNone) {
    edit::TParamWork settings = platform::LoadProgramSettings();
    settings.saveFolder = "D:/старые/";
    {
        platform::windows::RegistryKey machine =
            platform::windows::RegistryKey::ForWriting(HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(machine.ok());
        edit::SaveSettings(settings, machine);
    }
    EXPECT_EQ(platform::LoadProgramSettings().saveFolder, "D:/старые/");
    settings.saveFolder = "E:/новые/";
    ASSERT_TRUE(platform::StoreProgramSettings(settings));
    // Once stored for the user, the user's value wins over the machine's.
    EXPECT_EQ(platform::LoadProgramSettings().saveFolder, "E:/новые/");
}

TEST(WindowsFolders, TheProgramsFolderAndTheJournalAreWhereWindowsKeepsThem) {
    const std::string program = platform::ProgramFolder();
    ASSERT_GT(program.size(), 3u);
    EXPECT_EQ(program.back(), '/');
    // The folder must end in '/' and hold the running test program, so it is the program's own
    // folder.
    EXPECT_TRUE(fs::exists(fs::path(platform::windows::Wide(program + "platform_tests.exe"))));

    const std::string local = platform::windows::Narrow(::_wgetenv(L"LOCALAPPDATA"));
    std::string journal = platform::JournalPath();
    // Slashes are turned into backslashes so the path can be compared with LOCALAPPDATA joined in
    // Windows form.
    for (char& c : journal) {
        if (c == '/') c = '\\';
    }
    EXPECT_EQ(journal, local + "\\Varnex\\tkx40cfg.log");
    EXPECT_TRUE(platform::IsSystemFolder(platform::windows::Narrow(::_wgetenv(L"SystemRoot"))));
}

// A watch waits for drives to come or go: Windows' device-change broadcast ends its wait, and
// without one the wait lasts its time (the drives are not read anew each second).
TEST(WindowsDiskWait, ADeviceChangeBroadcastEndsTheWaitAndNothingElseDoes) {
    using Clock = std::chrono::steady_clock;
    const platform::StopSignals stop;
    const Clock::time_point quietStart = Clock::now();
    // With no broadcast the wait must last close to its full 2500 ms, allowing 100 ms of slack.
    stop.Wait(-1, 2500);
    EXPECT_GE(Clock::now() - quietStart, std::chrono::milliseconds(2400));

    std::future<Clock::time_point> ended = std::async(std::launch::async, [&stop] {
        stop.Wait(-1, 20000);
        return Clock::now();
    });
    ::Sleep(300);
    DEV_BROADCAST_VOLUME volume{};
    volume.dbcv_size = sizeof volume;
    volume.dbcv_devicetype = DBT_DEVTYP_VOLUME;
    // Only drive R is marked: bit 'R' - 'A' = 17, so the mask is 131072.
    volume.dbcv_unitmask = 1u << ('R' - 'A');
    DWORD recipients = BSM_APPLICATIONS;
    // Sent as the mount manager sends it: a query, each window's answer waited for.
    const Clock::time_point sent = Clock::now();
    // BroadcastSystemMessageW returns a positive value when the message was delivered.
    ASSERT_GT(::BroadcastSystemMessageW(BSF_QUERY | BSF_FORCEIFHUNG, &recipients, WM_DEVICECHANGE,
                                        DBT_DEVICEARRIVAL, reinterpret_cast<LPARAM>(&volume)),
              0);
    const Clock::time_point end = ended.get();
    EXPECT_GE(end, sent);
    // Ten seconds is far below the 20000 ms timeout, so an end within that time can only come from
    // the broadcast.
    EXPECT_LT(end - sent, std::chrono::seconds(10)) << "the broadcast did not end the wait";
}

}  // namespace
