/*
 * Checks RemovableDisks against a machine laid out in temporary proc, sys and udev folders.
 * BuildMachine writes a table of mounts, and the listing must return only the entries marked as
 * offered, in table order, with their mount points decoded and their labels and sizes filled in. A
 * missing mount table yields nothing. The last test forks a child into a mount namespace of its
 * own and checks that the descriptor from OpenMountTableWatch raises POLLPRI once for each mount
 * and unmount; the child reports the outcome through its exit code.
 */
#include "platform/RemovableDisks.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/FakeMachine.h"
#include "support/TempDir.h"

namespace tkx::platform {
namespace {

namespace fs = std::filesystem;
using test::BuildMachine;
using test::FakeMount;

// Each entry gives a name, a mountinfo line, a device path under sys (empty where no block device
// backs the mount) and two further strings, and ends with whether the disk must be offered. Four
// are offered: the stick, the card, the USB disk whose first flag reads "0", and the whole-disk
// mount. The fixed, loop, network, optical and bind mounts must be left out.
const std::vector<FakeMount> kMachine{
    {"fixed disk", "22 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw",
     "pci0000:00/0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0/block/sda/sda2", "0", "0", false},
    {"USB stick", "40 22 8:17 / /media/tech/STICK rw,nosuid - vfat /dev/sdb1 rw",
     "pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host6/target6:0:0/6:0:0:0/block/sdb/sdb1", "1", "0",
     true},
    {"SD card reader, blank in the name",
     "41 22 179:1 / /media/tech/SD\\040CARD rw - vfat /dev/mmcblk0p1 rw",
     "pci0000:00/0000:00:1c.0/0000:02:00.0/mmc_host/mmc0/mmc0:aaaa/block/mmcblk0/mmcblk0p1", "1",
     nullptr, true},
    {"loop device", "42 22 7:0 / /snap/core/1 ro - squashfs /dev/loop0 ro", "virtual/block/loop0",
     "0", nullptr, false},
    {"network share", "43 22 0:52 / /mnt/share rw - cifs //srv/share rw", "", "0", nullptr, false},
    {"optical drive", "44 22 11:0 / /media/tech/DVD ro - iso9660 /dev/sr0 ro",
     "pci0000:00/0000:00:17.0/ata2/host1/target1:0:0/1:0:0:0/block/sr0", "1", "5", false},
    {"USB hard disk not marked removable", "45 22 8:33 / /media/tech/BACKUP rw - ext4 /dev/sdc1 rw",
     "pci0000:00/0000:00:14.0/usb3/3-2/3-2:1.0/host7/target7:0:0/7:0:0:0/block/sdc/sdc1", "0", "0",
     true},
    {"folder of the stick bound elsewhere",
     "46 22 8:17 /photos /home/tech/photos rw - vfat /dev/sdb1 rw", "", "0", nullptr, false},
    {"whole disk, backslash and tab in the name",
     "47 22 8:48 / /media/tech/A\\134B\\011C rw - vfat /dev/sdd rw",
     "pci0000:00/0000:00:14.0/usb2/2-3/2-3:1.0/host8/target8:0:0/8:0:0:0/block/sdd", "1", "0",
     true},
};

TEST(RemovableDisks, OffersRemovableAndUsbDisksInMountOrder) {
    test::TempDir temp;
    const fs::path proc = fs::path(temp.path()) / "proc", sys = fs::path(temp.path()) / "sys";
    const fs::path udev = fs::path(temp.path()) / "udev";
    BuildMachine(proc, sys, kMachine);
    // The stick's partition has a size and a label with a blank; the card has neither.
    test::SetDeviceSize(sys, kMachine[1].device, 15'728'640);
    test::RecordLabel(udev, "8:17", "MY\\x20STICK");
    // The fixed disk also gets a label, so a label alone must not make a disk offered.
    test::RecordLabel(udev, "8:2", "SYSTEM");

    // Built from the table's offered flags, only so that a failed size check prints which names
    // were wanted.
    std::vector<std::string> expected;
    for (const FakeMount& mount : kMachine) {
        if (mount.offered) expected.push_back(mount.what);
    }
    const std::vector<RemovableDisk> disks =
        RemovableDisks(proc.string(), sys.string(), udev.string());
    ASSERT_EQ(disks.size(), 4u) << "expected: " << testing::PrintToString(expected);
    EXPECT_EQ(disks[0].root, "/media/tech/STICK");
    EXPECT_EQ(disks[0].entry, "Disk /media/tech/STICK [сменный диск]");
    // The "\040" in the mountinfo line comes back as a blank.
    EXPECT_EQ(disks[1].root, "/media/tech/SD CARD");
    EXPECT_EQ(disks[1].entry, "Disk /media/tech/SD CARD [сменный диск]");
    EXPECT_EQ(disks[0].label, "MY STICK");
    // The size is counted in 512-byte units: 15,728,640 × 512 = 8,053,063,680 bytes.
    EXPECT_EQ(disks[0].bytes, 15'728'640ull * 512);
    EXPECT_EQ(disks[1].label, "");
    // With no size written for the card, zero is reported rather than a failure.
    EXPECT_EQ(disks[1].bytes, 0u);
    EXPECT_EQ(disks[2].root, "/media/tech/BACKUP");
    // "\134" and "\011" in the mount point decode to a backslash and a tab.
    EXPECT_EQ(disks[3].root, "/media/tech/A\\B\tC");
}

TEST(RemovableDisks, NoneWithoutMountTable) {
    test::TempDir temp;
    EXPECT_TRUE(RemovableDisks(temp / "proc", temp / "sys").empty());
}

// The watch reports a mount as it happens: tried in a child with a mount namespace of its own, so
// that the machine's mounts stay as they are. Where no namespace may be made, there is nothing to
// try.
TEST(RemovableDisks, TheMountTableWatchReportsAMount) {
    // Made before the fork, so the parent removes the folder after the child has mounted over it
    // and exited.
    const test::TempDir folder;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Making "/" recursively private keeps the tmpfs mount from propagating out of the
        // namespace; exit code 77 marks that this could not be set up.
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            ::_exit(77);
        }
        // Opened before the mount, so only the change made below may be reported.
        const int fd = OpenMountTableWatch();
        if (fd < 0) ::_exit(1);
        pollfd watch{fd, POLLPRI, 0};
        // A zero timeout returns 0 at once when nothing is pending.
        if (::poll(&watch, 1, 0) != 0) ::_exit(2);  // nothing changed yet
        if (::mount("tkx40", folder.path().c_str(), "tmpfs", 0, nullptr) != 0) ::_exit(77);
        if (::poll(&watch, 1, 1000) != 1 || !(watch.revents & POLLPRI)) ::_exit(3);
        // Once the mount has been reported, a second poll must find nothing more.
        if (::poll(&watch, 1, 0) != 0) ::_exit(4);  // reported once
        ::umount(folder.path().c_str());
        // The unmount must raise the watch a second time.
        if (::poll(&watch, 1, 1000) != 1 || !(watch.revents & POLLPRI)) ::_exit(5);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // The 77 exits from the child turn into a skip rather than a failure.
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no mount namespace may be made here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace tkx::platform
