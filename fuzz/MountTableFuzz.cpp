// libFuzzer target: the mount table (/proc/self/mountinfo) over any bytes, against a fake /sys
// with one USB stick and one fixed disk. Every disk offered is a mounted file system's root, and
// its entry is built from its mount point.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/RemovableDisks.h"

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text << "\n";
}

// A machine of its own in a temporary folder, made once (proc/ and sys/) and removed at exit.
struct FakeMachine {
    FakeMachine() {
        const fs::path sys = root / "sys";
        const std::string stick = "devices/pci0000:00/usb2/2-1/host6/block/sdb";
        const std::string fixed = "devices/pci0000:00/ata1/host0/block/sda";
        Write(sys / stick / "removable", "1");
        Write(sys / stick / "sdb1" / "partition", "1");
        Write(sys / fixed / "removable", "0");
        Write(sys / fixed / "sda2" / "partition", "2");
        fs::create_directories(sys / "dev" / "block");
        fs::create_directory_symlink("../../" + stick + "/sdb1", sys / "dev/block/8:17");
        fs::create_directory_symlink("../../" + fixed + "/sda2", sys / "dev/block/8:2");
        fs::create_directories(root / "proc" / "self");
    }
    ~FakeMachine() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    const fs::path root =
        fs::temp_directory_path() / ("tkx40-fuzz-mounts-" + std::to_string(::getpid()));
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FakeMachine fake;
    const fs::path& machine = fake.root;
    std::ofstream(machine / "proc/self/mountinfo", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    for (const tkx::platform::RemovableDisk& disk :
         tkx::platform::RemovableDisks(machine / "proc", machine / "sys")) {
        if (disk.entry != "Disk " + disk.root + " [сменный диск]") std::abort();
    }
    return 0;
}
