// tkx40ctl where Windows has its own say: names in UTF-16 (Cyrillic, with blanks) as arguments
// and in what it writes, and removable drives by their letters, plugged in and out through Wine's
// mount manager while the program runs.
#include <gtest/gtest.h>
#include <windows.h>
#include <winioctl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/CliFixture.h"
#include "config/Version.h"
#include "platform/windows/WideText.h"
#include "support/Fixtures.h"
#include "support/ShellCommand.h"

namespace {

namespace fs = std::filesystem;
using tkx::test::Cli;
using tkx::test::Outcome;

// A path of the test's folder as the program's UTF-8 text names it.
fs::path Utf8Path(const std::string& text) { return fs::path(tkx::platform::windows::Wide(text)); }

// The window program of the build; empty in a build of the command line alone.
std::string WindowProgram() {
#ifdef TKX40CFG
    return TKX40CFG;
#else
    return {};
#endif
}

// A path the build gives as the host's ("/work/...") as Windows programs name it: Wine shows the
// host's root folder as drive Z:.
std::string WindowsNamed(const std::string& path) {
    return path.rfind('/', 0) == 0 ? "Z:" + path : path;
}

// The command line that starts `program` with `args`.
std::wstring StartLine(const std::string& program, const std::wstring& args) {
    return L"\"" + tkx::platform::windows::Wide(WindowsNamed(program)) + L"\" " + args;
}

// What an unknown command is told in Russian.
const std::string kUnknownCommandInRussian =
    "tkx40ctl: неизвестная команда «frobnicate» (см. tkx40ctl --help)\n";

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

// Paths as a Windows user types them, with backslashes: the output is written in its folder (the
// safe write's temporary file beside it), and read back.
TEST_F(CliOnWindows, PathsWithBackslashesAreWrittenAndRead) {
    const std::string file = MakeNamed("папка 2/in.ini", tkx::test::ReadFixture("sample.ini"));
    std::string out = dir_ + "/папка 2/out.ini", cry = dir_ + "/папка 2/out.cry";
    std::replace(out.begin(), out.end(), '/', '\\');
    std::replace(cry.begin(), cry.end(), '/', '\\');

    const Outcome text = Ctl("text '" + file + "' -o '" + out + "'");
    EXPECT_EQ(text.exit, 0) << text.err;
    EXPECT_EQ(ReadNamed(out), Ctl("text " + Fixture("sample.ini")).out);
    const Outcome encrypted = Ctl("encrypt '" + out + "' --key k -o '" + cry + "'");
    EXPECT_EQ(encrypted.exit, 0) << encrypted.err;
    EXPECT_EQ(Ctl("text '" + cry + "' --key k").out, ReadNamed(out));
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

    // "-" as FILE and as -o: the encrypted bytes through a pipe, both ways.
    const Outcome fromPipe = CtlPiped(tkx::test::ReadFile(cry), "decrypt - --key k");
    EXPECT_EQ(fromPipe.exit, 0) << fromPipe.err;
    EXPECT_EQ(fromPipe.out, decrypted.out);
    const Outcome toPipe = CtlPiped(decrypted.out, "encrypt - --key k -o -");
    EXPECT_EQ(toPipe.exit, 0) << toPipe.err;
    EXPECT_EQ(Ctl("decrypt " + Make("piped.cry", toPipe.out) + " --key k").out, decrypted.out);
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

// tkx40ctl's own messages come in the language LANGUAGE names (else in Windows' own), from the
// catalogues beside it; English needs none, and a language without one stays English.
TEST_F(CliOnWindows, MessagesComeInTheAskedLanguage) {
    const std::string english = "tkx40ctl: unknown command 'frobnicate' (see tkx40ctl --help)\n";
    const std::string& russian = kUnknownCommandInRussian;
    for (const auto& [language, expected] : std::vector<std::pair<std::string, std::string>>{
             {"ru", russian},
             {"ru_RU.UTF-8", russian},
             {"de:ru", russian},
             {"en:ru", english},
             {"de", english},
         }) {
        const Outcome run = CtlAs("LANGUAGE=" + language, "frobnicate");
        EXPECT_EQ(run.exit, 2) << language;
        EXPECT_EQ(run.err, expected) << language;
    }
    const Outcome help = CtlAs("LANGUAGE=ru", "--help");
    EXPECT_EQ(help.out.rfind("Использование: tkx40ctl ", 0), 0) << help.out;
    // What scripts read is the same in every language.
    const std::string dump = "dump " + Fixture("sample.ini");
    EXPECT_EQ(CtlAs("LANGUAGE=ru", dump).out, CtlAs("LANGUAGE=en", dump).out);
}

// A program installed under a folder with a Cyrillic name (as a user's own folder often has)
// finds its catalogues beside itself.
TEST_F(CliOnWindows, CataloguesAreFoundUnderACyrillicFolder) {
    const fs::path program = Utf8Path(WindowsNamed(TKX40CTL));
    const std::string folder = dir_ + "/Программы Ивана";
    fs::create_directories(Utf8Path(folder));
    fs::copy_file(program, Utf8Path(folder + "/tkx40ctl.exe"));
    fs::copy(program.parent_path().parent_path() / "share", Utf8Path(folder + "/share"),
             fs::copy_options::recursive);
    const std::string out = dir_ + "/installed.out";
    const std::string err = dir_ + "/installed.err";
    EXPECT_EQ(tkx::test::RunShellCommand("LANGUAGE=ru '" + folder + "/tkx40ctl.exe' frobnicate >'" +
                                         out + "' 2>'" + err + "'"),
              2);
    EXPECT_EQ(ReadNamed(err), kUnknownCommandInRussian);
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
    std::wstring line = StartLine(
        TKX40CTL, L"watch --queue \"" + tkx::platform::windows::Wide(queue) + L"\" --once");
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

// A console of the test's own, which the programs it starts share: what they show is read back
// from its screen, and keys are typed into its input.
class Console {
public:
    Console() {
        ::FreeConsole();
        if (!::AllocConsole()) return;
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        const auto open = [&](const wchar_t* name) {
            return ::CreateFileW(name, GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0,
                                 nullptr);
        };
        input_ = open(L"CONIN$");
        output_ = open(L"CONOUT$");
    }
    ~Console() {
        for (const HANDLE handle : {input_, output_}) {
            if (handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
        }
        ::FreeConsole();
    }
    bool ok() const { return input_ != INVALID_HANDLE_VALUE && output_ != INVALID_HANDLE_VALUE; }

    // Starts the program with its standard input and errors on the console, its output on the
    // console too or in a file; `group`: in a process group of its own, for Ctrl+Break.
    PROCESS_INFORMATION Start(const std::wstring& args, const std::string& outFile, bool group) {
        std::wstring line = StartLine(TKX40CTL, args);
        STARTUPINFOW start{};
        start.cb = sizeof start;
        start.dwFlags = STARTF_USESTDHANDLES;
        start.hStdInput = input_;
        start.hStdError = output_;
        start.hStdOutput = output_;
        HANDLE file = INVALID_HANDLE_VALUE;
        if (!outFile.empty()) {
            SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
            file = ::CreateFileW(tkx::platform::windows::WidePath(outFile).c_str(), GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, CREATE_ALWAYS, 0,
                                 nullptr);
            start.hStdOutput = file;
        }
        PROCESS_INFORMATION process{};
        ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE,
                         group ? CREATE_NEW_PROCESS_GROUP : 0, nullptr, nullptr, &start, &process);
        if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);
        return process;
    }

    // Starts the window program as a shell starts one: with no standard streams (a window
    // program is given none), in `folder`, with an environment that names no X display (Windows
    // has none) and asks the window to end once shown.
    PROCESS_INFORMATION StartWindowProgram(const std::wstring& args, const std::string& folder) {
        std::wstring line = StartLine(WindowProgram(), args);
        std::wstring environment;
        wchar_t* inherited = ::GetEnvironmentStringsW();
        for (const wchar_t* entry = inherited; *entry != L'\0'; entry += std::wcslen(entry) + 1) {
            if (std::wcsncmp(entry, L"DISPLAY=", 8) == 0) continue;
            environment.append(entry).push_back(L'\0');
        }
        ::FreeEnvironmentStringsW(inherited);
        environment.append(L"TKX40_QUIT_WHEN_SHOWN=1").push_back(L'\0');
        STARTUPINFOW start{};
        start.cb = sizeof start;
        PROCESS_INFORMATION process{};
        ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                         environment.data(), tkx::platform::windows::WidePath(folder).c_str(),
                         &start, &process);
        return process;
    }

    // The program's exit code once it ended (-2 when it did not within 30 s).
    static int Wait(const PROCESS_INFORMATION& process) {
        DWORD code = static_cast<DWORD>(-2);
        if (::WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0) {
            ::GetExitCodeProcess(process.hProcess, &code);
        } else {
            ::TerminateProcess(process.hProcess, 99);
        }
        ::CloseHandle(process.hProcess);
        ::CloseHandle(process.hThread);
        return static_cast<int>(code);
    }

    void Type(const std::wstring& text) {
        std::vector<INPUT_RECORD> keys;
        for (const wchar_t c : text) {
            for (const BOOL down : {TRUE, FALSE}) {
                INPUT_RECORD key{};
                key.EventType = KEY_EVENT;
                key.Event.KeyEvent.bKeyDown = down;
                key.Event.KeyEvent.wRepeatCount = 1;
                key.Event.KeyEvent.wVirtualKeyCode = c == L'\r' ? VK_RETURN : 0;
                key.Event.KeyEvent.uChar.UnicodeChar = c;
                keys.push_back(key);
            }
        }
        DWORD written = 0;
        ::WriteConsoleInputW(input_, keys.data(), static_cast<DWORD>(keys.size()), &written);
    }

    // What the screen shows, its lines' trailing blanks left out, in UTF-8.
    std::string Screen() const {
        CONSOLE_SCREEN_BUFFER_INFO info{};
        ::GetConsoleScreenBufferInfo(output_, &info);
        std::wstring screen;
        for (SHORT row = 0; row <= info.dwCursorPosition.Y; ++row) {
            std::wstring line(static_cast<std::size_t>(info.dwSize.X), L' ');
            DWORD read = 0;
            ::ReadConsoleOutputCharacterW(output_, line.data(), info.dwSize.X, {0, row}, &read);
            line.erase(line.find_last_not_of(L' ') + 1);
            screen += line + L"\n";
        }
        return tkx::platform::windows::Narrow(screen);
    }

    DWORD InputMode() const {
        DWORD mode = 0;
        ::GetConsoleMode(input_, &mode);
        return mode;
    }

private:
    HANDLE input_ = INVALID_HANDLE_VALUE;
    HANDLE output_ = INVALID_HANDLE_VALUE;
};

// With a console of the test's own. Wine makes a working console only on an X display: without
// one the tests say so and are skipped.
class CliOnConsole : public CliOnWindows {
protected:
    void SetUp() override {
        CliOnWindows::SetUp();
        if (console_.ok() && console_.InputMode() != 0) return;
        // The run that is meant to have a console fails without one.
        if (std::getenv("TKX40_CONSOLE_TESTS") != nullptr) FAIL() << "no console";
        GTEST_SKIP() << "no console (no display)";
    }
    Console console_;
};

// On a console Cyrillic shows as text; --key - asks for the key, does not show it and leaves the
// console's echo as it was.
TEST_F(CliOnConsole, TextShowsAndTheKeyIsNotEchoed) {
    const std::string cry = dir_ + "/d.cry";
    ASSERT_EQ(Ctl("encrypt " + Fixture("sample.ini") + " --key 'ключ 1' -o " + cry).exit, 0);
    Console& console = console_;

    EXPECT_EQ(Console::Wait(console.Start(
                  L"check " + tkx::platform::windows::Wide(Fixture("problems.ini")), "", false)),
              1);
    EXPECT_NE(console.Screen().find("Недопустимый номер порта сервера\nдля приема сообщений."),
              std::string::npos)
        << console.Screen();

    const DWORD before = console.InputMode();
    ASSERT_NE(before & ENABLE_ECHO_INPUT, 0u);
    const std::string out = dir_ + "/dump.json";
    const PROCESS_INFORMATION dump =
        console.Start(L"dump " + tkx::platform::windows::Wide(cry) + L" --key -", out, false);
    for (int i = 0; i < 100 && console.Screen().find("Key:") == std::string::npos; ++i) {
        ::Sleep(100);
    }
    EXPECT_EQ(console.InputMode() & ENABLE_ECHO_INPUT, 0u) << "echo off while the key is typed";
    console.Type(L"ключ 1\r");
    EXPECT_EQ(Console::Wait(dump), 0) << console.Screen();
    EXPECT_NE(console.Screen().find("Key:"), std::string::npos) << console.Screen();
    EXPECT_EQ(console.Screen().find("ключ"), std::string::npos) << console.Screen();
    EXPECT_EQ(console.InputMode(), before);
    EXPECT_NE(ReadNamed(out).find("\"slot\": \"Identifier\""), std::string::npos);
}

// The test's own answer to Ctrl+C: it goes on (its programs get the same Ctrl+C).
BOOL WINAPI GoOn(DWORD) { return TRUE; }

// Ctrl+C ends tkx40ctl watch while it waits, with the end said.
TEST_F(CliOnConsole, CtrlCEndsTheWatch) {
    MakeNamed("queue/a.ini", tkx::test::ReadFixture("sample.ini"));
    Console& console = console_;
    const PROCESS_INFORMATION watch =
        console.Start(L"watch --queue " + tkx::platform::windows::Wide(dir_ + "/queue"), "", false);
    for (int i = 0; i < 100 && console.Screen().find("waiting") == std::string::npos; ++i) {
        ::Sleep(100);
    }
    EXPECT_NE(console.Screen().find("waiting for a device disk"), std::string::npos)
        << console.Screen();
    ::SetConsoleCtrlHandler(GoOn, TRUE);
    EXPECT_TRUE(::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0));
    EXPECT_EQ(Console::Wait(watch), 0) << console.Screen();
    ::SetConsoleCtrlHandler(GoOn, FALSE);
    EXPECT_NE(console.Screen().find("\nstopped\n"), std::string::npos) << console.Screen();
}

// The window program answers --version and a wrong option on the console it was started from, and
// opens its window though no X display is named.
TEST_F(CliOnConsole, TheWindowProgramAnswersOnItsStartersConsoleAndNeedsNoDisplayName) {
    if (WindowProgram().empty()) GTEST_SKIP() << "built without the window";
    Console& console = console_;
    EXPECT_EQ(Console::Wait(console.StartWindowProgram(L"--version", dir_)), 0);
    EXPECT_NE(console.Screen().find(std::string("tkx40cfg ") + tkx::config::kVersion + "\n"),
              std::string::npos)
        << console.Screen();
    EXPECT_EQ(Console::Wait(console.StartWindowProgram(L"-обратно", dir_)), 2);
    EXPECT_NE(console.Screen().find("tkx40cfg: unknown option -обратно\n"), std::string::npos)
        << console.Screen();

    EXPECT_EQ(Console::Wait(console.StartWindowProgram(L"", dir_)), 0) << console.Screen();
    EXPECT_EQ(console.Screen().find("no graphical display"), std::string::npos) << console.Screen();
}

}  // namespace
