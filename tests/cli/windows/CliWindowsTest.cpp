// tkx40ctl where Windows has its own say: names in UTF-16 (Cyrillic, with blanks) as arguments
// and in what it writes, and removable drives by their letters, plugged in and out through Wine's
// mount manager while the program runs.
#include <gtest/gtest.h>
#include <windows.h>
#include <winioctl.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "cli/CliFixture.h"
#include "platform/windows/WideText.h"
#include "support/Fixtures.h"

namespace {

namespace fs = std::filesystem;
using tkx::test::Cli;
using tkx::test::Outcome;

// A path of the test's folder as the program's UTF-8 text names it.
fs::path Utf8Path(const std::string& text) { return fs::path(tkx::platform::windows::Wide(text)); }

// The letter of the drives the tests plug in: far from any drive Wine makes itself.
constexpr wchar_t kLetter = L'r';

// Wine's mount manager, as its own configuration tool drives it: a drive letter for a folder of
// the host, of the given type, or none.
bool DefineDrive(wchar_t letter, const std::string& hostFolder, UINT type) {
    struct UnixDrive {
        ULONG size;
        ULONG type;
        ULONG fsType;
        DWORD serial;
        ULONGLONG unixDevice;
        WCHAR letter;
        USHORT mountPoint;  // offsets of texts after the structure; 0: none
        USHORT device;
        USHORT label;
    };
    constexpr DWORD kDefineUnixDrive =
        CTL_CODE(0x6d, 32, METHOD_BUFFERED, FILE_READ_ACCESS | FILE_WRITE_ACCESS);
    std::string buffer(sizeof(UnixDrive), '\0');
    UnixDrive drive{};
    drive.type = type;
    drive.letter = letter;
    if (!hostFolder.empty()) {
        drive.mountPoint = static_cast<USHORT>(buffer.size());
        buffer += hostFolder + '\0';
    }
    drive.size = static_cast<ULONG>(buffer.size());
    std::memcpy(buffer.data(), &drive, sizeof drive);
    const HANDLE manager =
        ::CreateFileW(L"\\\\.\\MountPointManager", GENERIC_READ | GENERIC_WRITE,
                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (manager == INVALID_HANDLE_VALUE) return false;
    DWORD returned = 0;
    const bool done =
        ::DeviceIoControl(manager, kDefineUnixDrive, buffer.data(),
                          static_cast<DWORD>(buffer.size()), nullptr, 0, &returned, nullptr) != 0;
    ::CloseHandle(manager);
    return done;
}

// The host's path of a folder of the test ("C:/users/..." lies in the Wine prefix).
std::string HostPath(const std::string& path) {
    char host[MAX_PATH * 4] = {};
    using ToUnix = char*(CDECL*)(LPCWSTR);
    const auto toUnix = reinterpret_cast<ToUnix>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (toUnix == nullptr) return {};
    char* unix = toUnix(tkx::platform::windows::WidePath(path).c_str());
    if (unix == nullptr) return {};
    std::snprintf(host, sizeof host, "%s", unix);
    ::HeapFree(::GetProcessHeap(), 0, unix);
    return host;
}

// A folder of the test as a removable drive for the test's life.
class RemovableDrive {
public:
    explicit RemovableDrive(const std::string& folder) : folder_(HostPath(folder)) {}
    ~RemovableDrive() { Unplug(); }
    bool Plug() { return plugged_ = DefineDrive(kLetter, folder_, DRIVE_REMOVABLE); }
    void Unplug() {
        if (plugged_) DefineDrive(kLetter, "", DRIVE_NO_ROOT_DIR);
        plugged_ = false;
    }

private:
    std::string folder_;
    bool plugged_ = false;
};

class CliOnWindows : public Cli {
protected:
    // A file of the test under a name that only UTF-16 holds.
    std::string MakeNamed(const std::string& name, const std::string& content) {
        const std::string path = dir_ + "/" + name;
        fs::create_directories(Utf8Path(path).parent_path());
        std::ofstream(Utf8Path(path), std::ios::binary) << content;
        return path;
    }
    std::string ReadNamed(const std::string& path) {
        std::ifstream in(Utf8Path(path), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(CliOnWindows, CyrillicNamesWithBlanksAreArgumentsAndOutput) {
    const std::string sample = tkx::test::ReadFixture("sample.ini");
    const std::string folder = dir_ + "/Конфигурации станции 1";
    const std::string file = MakeNamed("Конфигурации станции 1/прибор №1.ini", sample);
    const std::string out = folder + "/выход с пробелом.ini";

    const Outcome text = Ctl("text '" + file + "' -o '" + out + "'");
    EXPECT_EQ(text.exit, 0) << text.err;
    EXPECT_EQ(ReadNamed(out), Ctl("text " + Fixture("sample.ini")).out);

    // Names are printed in UTF-8, as the bytes of a redirected output.
    const Outcome list = Ctl("list '" + folder + "'");
    EXPECT_EQ(list.exit, 0) << list.err;
    EXPECT_NE(list.out.find("\t0123-4567-89AB\tприбор №1.ini\n"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("\tвыход с пробелом.ini\n"), std::string::npos) << list.out;

    const Outcome missing = Ctl("dump '" + folder + "/нет такого.ini'");
    EXPECT_EQ(missing.exit, 2);
    EXPECT_NE(missing.err.find("cannot read " + folder + "/нет такого.ini"), std::string::npos)
        << missing.err;

    // A key typed in Cyrillic opens what it encrypted, from the argument and the environment.
    const std::string cry = folder + "/ключ и файл.cry";
    ASSERT_EQ(Ctl("encrypt '" + file + "' --key 'ключ 1' -o '" + cry + "'").exit, 0);
    EXPECT_EQ(CtlAs("TKX40_KEY='ключ 1'", "text '" + cry + "'").out, ReadNamed(out));
    EXPECT_EQ(Ctl("text '" + cry + "' --key 'ключ 2'").exit, 5);
}

// Standard input and output carry bytes: CR LF and a 0x1A byte go through unchanged.
TEST_F(CliOnWindows, StandardStreamsCarryBytesUnchanged) {
    const std::string cry = dir_ + "/d.cry";
    ASSERT_EQ(Ctl("encrypt " + Fixture("sample.ini") + " --key k -o " + cry).exit, 0);
    const Outcome decrypted = Ctl("decrypt " + cry + " --key k");
    ASSERT_EQ(decrypted.exit, 0) << decrypted.err;
    EXPECT_NE(decrypted.out.find("\r\ngs1-192,168,001,010.00080\r\n"), std::string::npos);
    EXPECT_EQ(decrypted.out.find("\r\r\n"), std::string::npos);
    // The key line ends in CR LF, and the key itself holds a byte that text mode ends input at.
    const Outcome piped = CtlPiped("k\r\n", "decrypt " + cry + " --key -");
    EXPECT_EQ(piped.exit, 0) << piped.err;
    EXPECT_EQ(piped.out, decrypted.out);
    const std::string odd = dir_ + "/odd.cry";
    ASSERT_EQ(CtlPiped("a\x1a"
                       "b\n",
                       "encrypt " + Fixture("sample.ini") + " --key - -o " + odd)
                  .exit,
              0);
    EXPECT_EQ(CtlPiped("a\x1a"
                       "b\n",
                       "decrypt " + odd + " --key -")
                  .out,
              decrypted.out);
}

TEST_F(CliOnWindows, RemovableDrivesByTheirLetters) {
    const std::string folder = dir_ + "/stick";
    MakeNamed("stick/clock.txt", "clock file");
    RemovableDrive drive(folder);
    ASSERT_TRUE(drive.Plug()) << "the mount manager defines no drive";
    ASSERT_EQ(::GetDriveTypeW(L"R:\\"), static_cast<UINT>(DRIVE_REMOVABLE));

    const Outcome disks = Ctl("disks");
    EXPECT_EQ(disks.exit, 0) << disks.err;
    EXPECT_NE(disks.out.find("Disk R: [сменный диск]\tR:\\\n"), std::string::npos) << disks.out;

    for (const std::string root : {"R:", "R:\\", "r:/"}) {
        SCOPED_TRACE(root);
        fs::remove(Utf8Path(folder + "/config.ini"));
        const Outcome written =
            Ctl("to-device " + Fixture("sample.ini") + " --disk '" + root + "'");
        EXPECT_EQ(written.exit, 0) << written.err;
        EXPECT_EQ(ReadNamed(folder + "/config.ini"),
                  Ctl("text --window " + Fixture("sample.ini")).out);
    }

    drive.Unplug();
    EXPECT_EQ(Ctl("disks").out.find("R:"), std::string::npos);
    const Outcome gone = Ctl("to-device " + Fixture("sample.ini") + " --disk R:");
    EXPECT_EQ(gone.exit, 2);
    EXPECT_NE(gone.err.find("no folder to write into at --disk R:"), std::string::npos) << gone.err;
}

// tkx40ctl watch reads the drive letters anew while it waits: a drive plugged in is written, one
// pulled out is forgotten.
TEST_F(CliOnWindows, WatchFollowsDrivesPluggedInAndOut) {
    const std::string folder = dir_ + "/stick";
    MakeNamed("stick/clock.txt", "clock file");
    MakeNamed("очередь/прибор 1.ini", tkx::test::ReadFixture("sample.ini"));
    const std::string queue = dir_ + "/очередь";
    const std::string out = dir_ + "/watch.out";
    const std::string err = dir_ + "/watch.err";

    // Started on its own, with its output in files that are read while it runs.
    std::string command = std::string(TKX40CTL);
    if (command.rfind('/', 0) == 0) command = "Z:" + command;
    std::wstring line = L"\"" + tkx::platform::windows::Wide(command) + L"\" watch --queue \"" +
                        tkx::platform::windows::Wide(queue) + L"\" --once";
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const auto open = [&](const std::string& path) {
        return ::CreateFileW(tkx::platform::windows::WidePath(path).c_str(), GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, CREATE_ALWAYS, 0,
                             nullptr);
    };
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = INVALID_HANDLE_VALUE;
    start.hStdOutput = open(out);
    start.hStdError = open(err);
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                 &start, &process));
    ::CloseHandle(start.hStdOutput);
    ::CloseHandle(start.hStdError);
    const auto waitFor = [&](const std::string& text) {
        for (int i = 0; i < 300; ++i) {
            if (ReadNamed(out).find(text) != std::string::npos) return true;
            if (::WaitForSingleObject(process.hProcess, 100) == WAIT_OBJECT_0) {
                return ReadNamed(out).find(text) != std::string::npos;
            }
        }
        return false;
    };
    EXPECT_TRUE(waitFor("waiting for a device disk")) << ReadNamed(out) << ReadNamed(err);
    RemovableDrive drive(folder);
    ASSERT_TRUE(drive.Plug());
    EXPECT_TRUE(waitFor("R:\\: прибор 1.ini written (0123-4567-89AB"))
        << ReadNamed(out) << ReadNamed(err);
    EXPECT_EQ(::WaitForSingleObject(process.hProcess, 30000), WAIT_OBJECT_0) << ReadNamed(out);
    DWORD code = 1;
    ::GetExitCodeProcess(process.hProcess, &code);
    EXPECT_EQ(code, 0u) << ReadNamed(err);
    ::CloseHandle(process.hProcess);
    ::CloseHandle(process.hThread);
    EXPECT_EQ(ReadNamed(folder + "/config.ini"), Ctl("text --window " + Fixture("sample.ini")).out);
    EXPECT_TRUE(fs::exists(Utf8Path(queue + "/done/прибор 1.ini")));
}

}  // namespace
