// tkx40ctl watch, run on a made-up machine: its mount table and device tree change while the
// station runs, as they do when a technician plugs devices in and out.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "cli/CliFixture.h"
#include "config/Sha256.h"

extern char** environ;

namespace tkx::test {
namespace {

namespace fs = std::filesystem;

// A configuration that the window path still finds a problem in: no configuration key.
constexpr const char* kNoKey = "gd-030.090\r\n";

// How long a line may take to come: generous, a run waits only as long as it needs.
constexpr auto kPatience = std::chrono::seconds(30);

enum class Kind {
    Device,      // holds clock.txt in its root, as the device's disk does
    Other,       // an empty stick
    Unwritable,  // the device's disk with a folder where config.ini goes: every write fails
    Camera,      // another device's stick, with its own config.ini and clock.txt
    Configured,  // the device's disk with a configuration of the device and no clock.txt
};

class Watch : public Cli {
protected:
    void SetUp() override {
        Cli::SetUp();
        proc_ = dir_ + "/proc";
        sys_ = dir_ + "/sys";
        queue_ = dir_ + "/queue";
        fs::create_directories(proc_ + "/self");
        fs::create_directories(sys_ + "/dev/block");
        fs::create_directories(queue_);
        Publish();
        ::setenv("TKX40_PROC_ROOT", proc_.c_str(), 1);
        ::setenv("TKX40_SYS_ROOT", sys_.c_str(), 1);
    }
    void TearDown() override {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            Finish();
        }
        ::unsetenv("TKX40_PROC_ROOT");
        ::unsetenv("TKX40_SYS_ROOT");
    }

    // A USB stick: its folder in the device tree (with a serial on its USB device) and its
    // mount point.
    std::string Plug(const std::string& name, Kind kind = Kind::Device) {
        const int n = ++disks_;
        std::string letters;  // sdb, sdc, ... sdz, sdba, ...
        for (int rest = n; rest > 0; rest /= 26)
            letters.insert(0, 1, static_cast<char>('a' + rest % 26));
        const std::string usb = "pci0000:00/0000:00:14.0/usb2/2-" + std::to_string(n);
        const std::string disk = usb + "/2-" + std::to_string(n) + ":1.0/host" + std::to_string(n) +
                                 "/block/sd" + letters;
        const std::string partition = disk + "/" + fs::path(disk).filename().string() + "1";
        fs::create_directories(sys_ + "/devices/" + partition);
        Make("sys/devices/" + partition + "/partition", "1\n");
        Make("sys/devices/" + disk + "/removable", "1\n");
        Make("sys/devices/" + usb + "/serial", "SER-" + name + "\n");
        const std::string device = "8:" + std::to_string(16 * n + 1);
        fs::create_directory_symlink("../../devices/" + partition, sys_ + "/dev/block/" + device);

        const std::string root = dir_ + "/media/" + name;
        fs::create_directories(root);
        if (kind == Kind::Device || kind == Kind::Unwritable)
            Make("media/" + name + "/clock.txt", "clock file");
        if (kind == Kind::Unwritable) fs::create_directories(root + "/config.ini");
        if (kind == Kind::Camera) {
            Make("media/" + name + "/config.ini", "[camera]\r\nmode=1\r\nquality=90\r\n");
            Make("media/" + name + "/clock.txt", "2026-12-13 08:00\r\n");
        }
        if (kind == Kind::Configured)
            Make("media/" + name + "/config.ini", ReadFile(Fixture("sample.ini")));
        identities_[root] = std::to_string(100 + n) + "\n" + device + "\nSER-" + name + "\n";
        mounts_[name] = std::to_string(100 + n) + " 22 " + device + " / " + root +
                        " rw,nosuid - vfat /dev/sd" + letters + "1 rw";
        Publish();
        return root;
    }
    void Unplug(const std::string& name) {
        mounts_.erase(name);
        Publish();
    }
    // The mount table replaced whole, as the kernel's changes at once.
    void Publish() {
        std::string table = "22 1 8:2 / / rw - ext4 /dev/sda2 rw\n";
        for (const auto& [name, line] : mounts_) table += line + "\n";
        Make("proc/self/mountinfo.new", table);
        fs::rename(proc_ + "/self/mountinfo.new", proc_ + "/self/mountinfo");
    }

    void Queue(const std::string& name, const std::string& content) {
        Make("queue/" + name, content);
    }
    // A configuration with its own identifier.
    static std::string WithIdentifier(const std::string& digits) {
        std::string text = ReadFile(std::string(TKX40_FIXTURES) + "/sample.ini");
        const auto at = text.find("gi-0123456789AB");
        return text.replace(at, 15, "gi-" + digits);
    }

    void Start(const std::string& options = "") {
        int out[2], err[2];
        ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
        ASSERT_EQ(::pipe2(err, O_CLOEXEC), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, err[1], 2);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        std::vector<std::string> words{TKX40CTL, "watch", "--queue", queue_};
        std::istringstream more(options);
        for (std::string word; more >> word;) words.push_back(word);
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        ASSERT_EQ(::posix_spawn(&pid_, TKX40CTL, &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        ::close(err[1]);
        streams_[0] = {out[0], {}, 0};
        streams_[1] = {err[0], {}, 0};
    }

    // Reads what the station says until `text` comes on stdout (or stderr) after what was waited
    // for before; false when it does not come.
    bool Expect(const std::string& text, bool onStderr = false) {
        Stream& stream = streams_[onStderr ? 1 : 0];
        const auto until = std::chrono::steady_clock::now() + kPatience;
        for (;;) {
            const auto at = stream.text.find(text, stream.seen);
            if (at != std::string::npos) {
                stream.seen = at + text.size();
                return true;
            }
            if (std::chrono::steady_clock::now() > until || !ReadSome()) {
                ADD_FAILURE() << "expected \"" << text << "\"\nstdout:\n"
                              << streams_[0].text << "\nstderr:\n"
                              << streams_[1].text;
                return false;
            }
        }
    }

    // Ctrl+C; the exit code.
    int Interrupt() {
        ::kill(pid_, SIGINT);
        return Finish();
    }
    // Waits for the end of the run; its exit code (-1 when it did not exit on its own).
    int Finish() {
        while (ReadSome()) {
        }
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        for (Stream& stream : streams_) ::close(stream.fd);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::string& Said(bool onStderr = false) const { return streams_[onStderr].text; }

    std::vector<std::string> InQueue() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(queue_)) {
            if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // The journal's lines after its header, split into columns.
    std::vector<std::vector<std::string>> Journal() const {
        std::istringstream text(ReadFile(queue_ + "/done/journal.tsv"));
        std::string line;
        std::getline(text, line);
        EXPECT_EQ(line + "\n", "time\tdisk\tserial\tidentifier\tsha256\toutcome\tfile\treason\n");
        std::vector<std::vector<std::string>> lines;
        while (std::getline(text, line)) {
            std::vector<std::string> columns;
            std::istringstream fields(line);
            for (std::string field; std::getline(fields, field, '\t');) columns.push_back(field);
            if (!line.empty() && line.back() == '\t') columns.emplace_back();
            lines.push_back(columns);
        }
        return lines;
    }

    // What a station notes before it writes a disk, as a station that is gone left it.
    std::string WriteMark(const std::string& root, const std::string& identifier,
                          const std::string& sha256) {
        return root + "\n" + identities_[root] + identifier + "\n" + sha256 + "\n";
    }

    std::string proc_, sys_, queue_;

private:
    struct Stream {
        int fd = -1;
        std::string text;
        std::size_t seen = 0;
    };

    // Reads what has come on either stream, waiting a little; false once both are closed.
    bool ReadSome() {
        pollfd fds[2] = {{streams_[0].fd, POLLIN, 0}, {streams_[1].fd, POLLIN, 0}};
        if (::poll(fds, 2, 200) < 0) return false;
        bool open = false;
        for (int i = 0; i < 2; ++i) {
            if (streams_[i].fd < 0) continue;
            if (fds[i].revents == 0) {
                open = true;
                continue;
            }
            char buffer[4096];
            const ssize_t n = ::read(streams_[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                streams_[i].text.append(buffer, static_cast<std::size_t>(n));
                open = true;
            }
        }
        return open;
    }

    pid_t pid_ = -1;
    Stream streams_[2];
    std::map<std::string, std::string> mounts_;
    std::map<std::string, std::string> identities_;  // by mount point: mount id, device, serial
    int disks_ = 0;
};

// config.ini and clock.txt as to-device writes them for the same file.
std::string Written(const std::string& root) { return ReadFile(root + "/config.ini"); }

TEST_F(Watch, WritesEachDevicePluggedInOnceInQueueOrder) {
    Queue("b.ini", WithIdentifier("BBBBBBBBBBBB"));
    Queue("a.ini", WithIdentifier("AAAAAAAAAAAA"));
    Queue("notes.txt", "not a configuration");
    const std::string early = Plug("early");
    Start();
    ASSERT_TRUE(Expect(early + ": plugged in before the watch began, left alone"));
    ASSERT_TRUE(Expect("waiting for a device disk"));

    const std::string first = Plug("first");
    ASSERT_TRUE(Expect(first + ": a.ini written (AAAA-AAAA-AAAA, sha256 "));
    ASSERT_TRUE(Expect("the device may be unplugged"));
    EXPECT_EQ(InQueue(), (std::vector<std::string>{"b.ini", "notes.txt"}));
    Unplug("first");
    ASSERT_TRUE(Expect(first + ": removed"));

    const std::string second = Plug("second");
    ASSERT_TRUE(Expect(second + ": b.ini written (BBBB-BBBB-BBBB"));
    EXPECT_EQ(Interrupt(), 0);
    EXPECT_NE(Said().find("stopped\n"), std::string::npos);
    EXPECT_EQ(Said(true), "");

    const std::string reference = dir_ + "/reference";
    fs::create_directories(reference);
    ASSERT_EQ(Ctl("to-device " + queue_ + "/done/a.ini --disk " + reference).exit, 0);
    EXPECT_EQ(Written(first), Written(reference));
    EXPECT_EQ(ReadFile(first + "/clock.txt"), "clock file");
    EXPECT_FALSE(fs::exists(early + "/config.ini")) << "a disk there at the start is left alone";
    EXPECT_EQ(InQueue(), (std::vector<std::string>{"notes.txt"}));

    const auto journal = Journal();
    ASSERT_EQ(journal.size(), 2u);
    const std::vector<std::string> expected[] = {
        {first, "SER-first", "AAAA-AAAA-AAAA", config::Sha256Hex(Written(first)), "ok",
         queue_ + "/done/a.ini", ""},
        {second, "SER-second", "BBBB-BBBB-BBBB", config::Sha256Hex(Written(second)), "ok",
         queue_ + "/done/b.ini", ""},
    };
    for (std::size_t i = 0; i < journal.size(); ++i) {
        ASSERT_EQ(journal[i].size(), 8u);
        EXPECT_EQ(journal[i][0].size(), 20u) << journal[i][0];  // 2026-12-13T00:28:38Z
        EXPECT_EQ(std::vector<std::string>(journal[i].begin() + 1, journal[i].end()), expected[i]);
    }
}

// What one disk plugged in gets, and what stays in the queue.
TEST_F(Watch, WritesOnlyWhatMayBeWritten) {
    struct Case {
        const char* what;
        std::string options;
        Kind kind;
        std::vector<std::pair<std::string, std::string>> queue;
        std::string said;  // on stdout, or on stderr when it starts with "tkx40ctl"
        bool written;
        std::vector<std::string> left;  // in the queue afterwards
        std::string outcome;            // of the journal's line; empty: no line
    };
    const std::string good = WithIdentifier("0000000000C1");
    const std::string cry = Make("good.cry", "");
    ASSERT_EQ(Ctl("encrypt " + Fixture("sample.ini") + " --key k1 -o " + cry).exit, 0);
    const std::string encrypted = ReadFile(cry);
    int plugged = 0;
    for (const Case& c : std::vector<Case>{
             {"the device's disk",
              "",
              Kind::Device,
              {{"a.ini", good}},
              "a.ini written",
              true,
              {},
              "ok"},
             {"another disk is left alone",
              "",
              Kind::Other,
              {{"a.ini", good}},
              "tkx40ctl: DISK: not a device disk",
              false,
              {"a.ini"},
              ""},
             {"a stick with a config.ini and clock.txt of its own is left alone",
              "",
              Kind::Camera,
              {{"a.ini", good}},
              "tkx40ctl: DISK: not a device disk (config.ini is no configuration text of the "
              "device, clock.txt is not the device's clock file), left alone",
              false,
              {"a.ini"},
              ""},
             {"the device's configuration alone makes the device's disk",
              "",
              Kind::Configured,
              {{"a.ini", good}},
              "a.ini written",
              true,
              {},
              "ok"},
             {"--any-disk writes any disk",
              "--any-disk",
              Kind::Other,
              {{"a.ini", good}},
              "a.ini written",
              true,
              {},
              "ok"},
             {"a failed write keeps the configuration",
              "",
              Kind::Unwritable,
              {{"a.ini", good}},
              "tkx40ctl: DISK: a.ini was not written onto the device:\nОшибка записи в файл\n",
              false,
              {"a.ini"},
              "failed"},
             {"a configuration with problems is passed over",
              "",
              Kind::Device,
              {{"a.ini", kNoKey}, {"b.ini", good}},
              "b.ini written",
              true,
              {"a.ini"},
              "ok"},
             {"an encrypted configuration",
              "--key k1",
              Kind::Device,
              {{"a.cry", encrypted}},
              "a.cry written (0123-4567-89AB",
              true,
              {},
              "ok"},
             {"an encrypted configuration with a wrong key",
              "--key k2",
              Kind::Device,
              {{"a.cry", encrypted}},
              "tkx40ctl: QUEUE/a.cry cannot be read",
              false,
              {"a.cry"},
              ""},
         }) {
        SCOPED_TRACE(c.what);
        fs::remove_all(queue_);
        fs::create_directories(queue_);
        for (const auto& [name, content] : c.queue) Queue(name, content);
        Start(c.options);
        ASSERT_TRUE(Expect("waiting for a device disk"));
        const std::string root = Plug("disk" + std::to_string(++plugged), c.kind);
        const std::string config = root + "/config.ini";
        const std::string before = fs::is_regular_file(config) ? ReadFile(config) : "";
        std::string said = c.said;
        for (const auto& [from, to] :
             {std::pair<std::string, std::string>{"DISK", root}, {"QUEUE", queue_}}) {
            if (const auto at = said.find(from); at != std::string::npos)
                said.replace(at, from.size(), to);
        }
        ASSERT_TRUE(Expect(said, said.rfind("tkx40ctl", 0) == 0));
        ASSERT_TRUE(Expect("waiting for a device disk"));
        EXPECT_EQ(Interrupt(), 0);
        EXPECT_EQ(fs::is_regular_file(config) && ReadFile(config) != before, c.written);
        EXPECT_EQ(InQueue(), c.left);
        const auto journal = Journal();
        if (c.outcome.empty()) {
            EXPECT_TRUE(journal.empty());
        } else {
            ASSERT_EQ(journal.size(), 1u);
            EXPECT_EQ(journal[0][5], c.outcome);
        }
        Unplug(fs::path(root).filename().string());
    }
}

// A configuration is never lost: a failed write leaves it for the next device, a bad one stays
// where it is, and --once ends when nothing is left to write.
TEST_F(Watch, KeepsEveryConfigurationUntilItIsWritten) {
    Queue("a.ini", WithIdentifier("AAAAAAAAAAAA"));
    Queue("b.ini", kNoKey);
    Start("--once");
    ASSERT_TRUE(Expect("waiting for a device disk"));
    const std::string broken = Plug("broken", Kind::Unwritable);
    ASSERT_TRUE(Expect(broken + ": a.ini stays in the queue; unplug the device"));
    EXPECT_NE(Said(true).find(broken + "/config.ini: "), std::string::npos) << Said(true);
    Unplug("broken");
    ASSERT_TRUE(Expect(broken + ": removed"));

    const std::string good = Plug("good");
    ASSERT_TRUE(Expect(good + ": a.ini written (AAAA-AAAA-AAAA"));
    // Only the configuration with problems is left: it is not written, and the run ends with 1.
    ASSERT_TRUE(Expect("the queue holds no configuration left to write\n"));
    EXPECT_EQ(Finish(), 1);
    EXPECT_NE(Said(true).find(queue_ + "/b.ini has problems"), std::string::npos) << Said(true);
    EXPECT_EQ(InQueue(), (std::vector<std::string>{"b.ini"}));
    const auto journal = Journal();
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0][1], broken);
    EXPECT_EQ(journal[0][5], "failed");
    EXPECT_EQ(journal[0][7], "Is a directory");
    EXPECT_EQ(journal[1][5], "ok");

    Start("--once");  // ends at once: nothing in the queue may be written
    EXPECT_EQ(Finish(), 1) << "b.ini stays, with its problems";
    fs::remove(queue_ + "/b.ini");
    Start("--once");
    EXPECT_EQ(Finish(), 0);
    EXPECT_NE(Said().find("the queue is empty\n"), std::string::npos) << Said();
}

// A configuration written but not moved into the done folder would go onto the next device as
// well: the run ends instead, the file stays claimed out of the queue, and the next start, which
// finds it on the device, moves it into the done folder.
TEST_F(Watch, EndsWhenAWrittenConfigurationCannotLeaveTheQueue) {
    Queue("a.ini", WithIdentifier("AAAAAAAAAAAA"));
    Queue("b.ini", WithIdentifier("BBBBBBBBBBBB"));
    const std::string done = dir_ + "/done";
    const std::string journal = dir_ + "/journal.tsv";
    Start("--done " + done + " --journal " + journal);
    ASSERT_TRUE(Expect("waiting for a device disk"));
    fs::remove(done);
    const std::string root = Plug("one");
    ASSERT_TRUE(Expect("tkx40ctl: " + queue_ + "/a.ini was written onto " + root +
                           " but not moved into " + done + ": No such file or directory\n",
                       true));
    EXPECT_EQ(Finish(), 2);
    EXPECT_EQ(InQueue(), (std::vector<std::string>{"b.ini"}));
    const std::string sha = config::Sha256Hex(Written(root));
    std::string text = ReadFile(journal);
    EXPECT_NE(
        text.find("\tAAAA-AAAA-AAAA\t" + sha + "\tok-not-moved\t" + queue_ + "/.claims/station-"),
        std::string::npos)
        << text;

    Start("--done " + done + " --journal " + journal);
    ASSERT_TRUE(Expect("recovered a.ini: ok"));
    ASSERT_TRUE(Expect("waiting for a device disk"));
    EXPECT_EQ(Interrupt(), 0);
    EXPECT_TRUE(fs::exists(done + "/a.ini"));
    EXPECT_EQ(InQueue(), (std::vector<std::string>{"b.ini"}));
    text = ReadFile(journal);
    EXPECT_NE(text.find("\tAAAA-AAAA-AAAA\t" + sha + "\tok\t" + done +
                        "/a.ini\twritten onto the "
                        "device by a station that ended"),
              std::string::npos)
        << text;
}

// What a station killed while it held a configuration left behind goes where it belongs at the
// next start, with a line in the journal: back into the queue unless its device holds it.
TEST_F(Watch, ReturnsTheClaimsOfAStationThatIsGone) {
    struct Case {
        const char* what;
        bool marked;
        enum { Holds, HoldsOther, Gone } device;
        std::string outcome;
        bool inQueue;
    };
    const std::string text = WithIdentifier("0000000000C1");
    std::string written;  // config.ini as a device holds this configuration
    {
        const std::string reference = dir_ + "/reference";
        fs::create_directories(reference);
        ASSERT_EQ(Ctl("to-device " + Make("c1.ini", text) + " --disk " + reference).exit, 0);
        written = ReadFile(reference + "/config.ini");
    }
    int plugged = 0;
    for (const Case& c : std::vector<Case>{
             {"claimed, not yet written", false, Case::Holds, "returned", true},
             {"the device holds it", true, Case::Holds, "ok", false},
             {"the device does not hold it", true, Case::HoldsOther, "returned", true},
             {"the device is gone", true, Case::Gone, "unsure", false},
         }) {
        SCOPED_TRACE(c.what);
        fs::remove_all(queue_);
        const std::string station = queue_ + "/.claims/station-gone01";
        fs::create_directories(station);
        Make("queue/.claims/station-gone01/a.ini", text);
        const std::string name = "d" + std::to_string(++plugged);
        const std::string root = Plug(name);
        if (c.device != Case::HoldsOther) Make("media/" + name + "/config.ini", written);
        if (c.marked) {
            Make("queue/.claims/station-gone01/a.ini.writing",
                 WriteMark(root, "0000-0000-00C1", config::Sha256Hex(written)));
        }
        if (c.device == Case::Gone) Unplug(name);
        Start();
        ASSERT_TRUE(Expect("recovered a.ini: " + c.outcome));
        ASSERT_TRUE(Expect("waiting for a device disk"));
        EXPECT_EQ(Interrupt(), 0);
        EXPECT_EQ(InQueue(),
                  c.inQueue ? std::vector<std::string>{"a.ini"} : std::vector<std::string>{});
        EXPECT_EQ(fs::exists(queue_ + "/done/a.ini"), !c.inQueue);
        EXPECT_FALSE(fs::exists(station)) << "the folder of the station that is gone";
        const auto journal = Journal();
        ASSERT_EQ(journal.size(), 1u);
        EXPECT_EQ(journal[0][5], c.outcome);
        EXPECT_EQ(journal[0][6], c.inQueue ? queue_ + "/a.ini" : queue_ + "/done/a.ini");
        if (c.device != Case::Gone) Unplug(name);
    }
}

// Ctrl+C while devices are written ends the run after the device in hand: each configuration is
// either still in the queue or written, moved and journalled, never half of it.
TEST_F(Watch, CtrlCEndsBetweenDevices) {
    for (const char* name : {"a.ini", "b.ini", "c.ini"})
        Queue(name, WithIdentifier("0000000000C1"));
    Start();
    ASSERT_TRUE(Expect("waiting for a device disk"));
    Plug("one");
    Plug("two");
    Plug("three");
    ASSERT_TRUE(Expect(": writing a.ini"));
    EXPECT_EQ(Interrupt(), 0);
    EXPECT_EQ(Said().substr(Said().size() - 8), "stopped\n");
    const std::vector<std::string> left = InQueue();
    const auto journal = Journal();
    EXPECT_GE(journal.size(), 1u);
    EXPECT_EQ(left.size() + journal.size(), 3u);
    for (const auto& line : journal) {
        EXPECT_EQ(line[5], "ok");
        EXPECT_TRUE(fs::exists(line[6])) << line[6];
        EXPECT_TRUE(fs::exists(line[1] + "/config.ini"));
    }
}

// Stations that run side by side on one queue, some killed at random moments and started again:
// each configuration ends on exactly one device, none twice, none lost.
TEST_F(Watch, StationsOnOneQueueWriteEachConfigurationOntoOneDevice) {
    constexpr int kRounds = 50;
    constexpr int kConfigurations = 4;
    std::mt19937 random(20261213);
    std::vector<std::string> roots;
    std::vector<std::size_t> starts(4, 0);  // of each station, over all rounds (one log each)
    auto spawn = [this, &starts](int number) {
        ++starts[static_cast<std::size_t>(number)];
        const std::string log = dir_ + "/station" + std::to_string(number) + ".log";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        std::vector<std::string> words{TKX40CTL, "watch", "--queue", queue_};
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        EXPECT_EQ(::posix_spawn(&pid, TKX40CTL, &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    };
    auto sleepMs = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    int kills = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int stationCount = 2 + round % 3;
        for (int i = 0; i < kConfigurations; ++i) {
            char digits[13];
            std::snprintf(digits, sizeof digits, "%08X%04X", round, i);
            Queue("r" + std::to_string(round) + "c" + std::to_string(i) + ".ini",
                  WithIdentifier(digits));
        }
        std::vector<pid_t> stations;
        for (int i = 0; i < stationCount; ++i) stations.push_back(spawn(i));
        sleepMs(150);  // their first look: what is plugged in from now on is new to them
        const auto until = std::chrono::steady_clock::now() + kPatience;
        int plugged = 0;
        auto allDone = [&] {
            std::size_t done = 0;
            for (const auto& entry : fs::directory_iterator(queue_ + "/done")) {
                if (entry.path().extension() == ".ini") ++done;
            }
            return done == kConfigurations && InQueue().empty();
        };
        while (!(fs::exists(queue_ + "/done") && allDone())) {
            ASSERT_LT(std::chrono::steady_clock::now(), until) << "the queue was not written";
            roots.push_back(Plug("r" + std::to_string(round) + "d" + std::to_string(++plugged)));
            sleepMs(static_cast<int>(random() % 120));
            if (random() % 2 == 0) {
                // A station killed wherever it is, and started again.
                const std::size_t victim = random() % stations.size();
                ::kill(stations[victim], SIGKILL);
                ::waitpid(stations[victim], nullptr, 0);
                stations[victim] = spawn(static_cast<int>(victim));
                ++kills;
            }
            sleepMs(100);
        }
        // A station asked to stop before it has set itself up would end as any program does on
        // SIGINT; each one is stopped once it says it watches.
        for (std::size_t i = 0; i < stations.size(); ++i) {
            const std::string log = dir_ + "/station" + std::to_string(i) + ".log";
            const auto watching = [&] {
                const std::string said = ReadFile(log);
                std::size_t count = 0;
                for (std::size_t at = said.find("watching for device disks");
                     at != std::string::npos; at = said.find("watching for device disks", at + 1)) {
                    ++count;
                }
                return count == starts[i];
            };
            while (!watching()) {
                ASSERT_LT(std::chrono::steady_clock::now(), until) << "station " << i;
                sleepMs(10);
            }
        }
        for (const pid_t pid : stations) ::kill(pid, SIGINT);
        for (std::size_t i = 0; i < stations.size(); ++i) {
            int status = 0;
            ::waitpid(stations[i], &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "station " << i << " ended with " << status << ":\n"
                << ReadFile(dir_ + "/station" + std::to_string(i) + ".log");
        }
        // The round's devices are taken away, as a batch's are once written.
        for (int d = 1; d <= plugged; ++d) {
            Unplug("r" + std::to_string(round) + "d" + std::to_string(d));
        }
        fs::remove_all(queue_);
        fs::create_directories(queue_);
    }
    // Every device holds at most one configuration, and every configuration is on one device.
    std::map<std::string, std::vector<std::string>> onDevices;
    for (const std::string& root : roots) {
        if (!fs::exists(root + "/config.ini")) continue;
        const std::string text = Written(root);
        const auto at = text.find("gi-");
        ASSERT_NE(at, std::string::npos) << root;
        onDevices[text.substr(at + 3, 12)].push_back(root);
    }
    EXPECT_EQ(onDevices.size(), static_cast<std::size_t>(kRounds * kConfigurations));
    for (const auto& [identifier, devices] : onDevices) {
        EXPECT_EQ(devices.size(), 1u) << identifier << " is on " << devices.size() << " devices";
    }
    EXPECT_GT(kills, kRounds / 2);
}

}  // namespace
}  // namespace tkx::test
