// The write-to-device command in the main window: the device disk window, the write and the
// message windows, answered as a user would.
#include "export/Commands.h"
#include "export/DiskEntryView.h"
#include "export/ToDevice.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAccessible>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest/QTest>
#include <filesystem>
#include <memory>

#include "config/ConfigWriter.h"
#include "platform/FileIo.h"
#include "platform/FileSystem.h"
#include "platform/WriteJournal.h"
#include "support/FakeMachine.h"
#include "support/FaultyFileSystem.h"
#include "support/ModalAnswers.h"
#include "support/TempDir.h"
#include "toolkit/Contrast.h"
#include "toolkit/FocusHighlight.h"
#include "toolkit/Fonts.h"
#include "toolkit/MaskedEdit.h"
#include "ui/MainWindow.h"

namespace tkx::exporting {
namespace {

using test::ModalAnswers;

// The disk window as a test sees it while it is open.
struct SeenDiskWindow {
    std::vector<std::string> entries;
    int current = -2;
    bool chooseEnabled = false;
};

class ToDevice : public testing::Test {
protected:
    void SetUp() override {
        const auto old = std::filesystem::current_path();
        std::filesystem::current_path(folder_.path());  // no start-up file
        window_ = std::make_unique<ui::MainWindow>();
        // The disk supplier reads disks_ each time it is called, so a test that changes disks_
        // before Run changes what the next disk window lists.
        AttachCommands(*window_, [this] { return disks_; });
        window_->show();
        std::filesystem::current_path(old);
        // A non-empty key lets the form pass validation; ValidationFaultStopsBeforeTheDiskWindow
        // empties it to reach the error window instead.
        window_->findChild<toolkit::MaskedEdit*>(QStringLiteral("configurationKeyField"))
            ->SetBytes("KEY");
    }

    // Looks at the disk window, then answers it with `then`.
    ModalAnswers::Action Look(ModalAnswers::Action then) {
        return [this, then](QDialog& d) {
            auto* list = d.findChild<QListWidget*>(QStringLiteral("diskList"));
            seen_.entries.clear();
            for (int i = 0; i < list->count(); ++i) {
                seen_.entries.push_back(list->item(i)->text().toStdString());
            }
            seen_.current = list->currentRow();
            seen_.chooseEnabled =
                d.findChild<QPushButton*>(QStringLiteral("chooseButton"))->isEnabled();
            then(d);
        };
    }

    std::vector<test::SeenWindow> Run(std::vector<ModalAnswers::Action> actions) {
        ModalAnswers answers(std::move(actions));
        window_->findChild<QPushButton*>(QStringLiteral("toDeviceButton"))->click();
        return answers.seen();
    }

    std::string Read(const char* name) { return platform::ReadWholeFile(disk_ / name).data; }

    test::TempDir folder_;
    test::TempDir disk_;
    std::vector<platform::RemovableDisk> disks_{
        {"Disk /media/first [сменный диск]", disk_.path(), "", 0},
        {"Disk /media/second [сменный диск]", folder_.path(), "", 0}};
    std::unique_ptr<ui::MainWindow> window_;
    SeenDiskWindow seen_;
};

// The default supplier lists disk_ first and folder_ second, so pressing "Выбрать" on the row made
// current at start writes into disk_.
TEST_F(ToDevice, ChosenDiskGetsBothFilesAndTheConfirmation) {
    const auto windows =
        Run({Look(ModalAnswers::Press("chooseButton")), ModalAnswers::Press("continueButton")});
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0].title, "Выбор диска устройства:");
    // Disks without a label or a known size: what they are, and where.
    EXPECT_EQ(seen_.entries, (std::vector<std::string>{"Сменный диск\n" + disk_.path(),
                                                       "Сменный диск\n" + folder_.path()}));
    // The first disk is current as soon as the window opens, which is why "Выбрать" is already
    // enabled without any click.
    EXPECT_EQ(seen_.current, 0);
    EXPECT_TRUE(seen_.chooseEnabled);
    EXPECT_EQ(windows[1].title, "OkMessage");
    EXPECT_EQ(windows[1].texts, (std::vector<std::string>{"Операция выполнена",
                                                          "Файлы успешно записаны в устройство"}));
    // config.ini must match the text produced from the main window's current record, byte for
    // byte.
    EXPECT_EQ(Read("config.ini"), config::WriteText(window_->Record()));
    EXPECT_EQ(Read("clock.txt"), "clock file");
}

// The single click makes row 1 current first; the double click then chooses it and closes the
// window, so files go to folder_.
TEST_F(ToDevice, DoubleClickChoosesTheEntryUnderIt) {
    const auto doubleClick = [](QDialog& d) {
        auto* list = d.findChild<QListWidget*>(QStringLiteral("diskList"));
        const QRect second = list->visualItemRect(list->item(1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
    };
    // Only two answers are given: the double click stands in for the disk window's answer, and the
    // next window gets "continueButton".
    const auto windows = Run({doubleClick, ModalAnswers::Press("continueButton")});
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(platform::ReadWholeFile(folder_ / "clock.txt").data, "clock file");
    // disk_ was not chosen, so it has no clock.txt and Read returns empty data.
    EXPECT_EQ(Read("clock.txt"), "");
}

TEST_F(ToDevice, CancellingOrAnEmptyListWritesNothing) {
    // Three ways of leaving the disk window: the refuse button, closing the window and the Escape
    // key. Each must end the command after that one window.
    for (const auto& answer :
         {ModalAnswers::Press("refuseButton"), ModalAnswers::Close(), ModalAnswers::Escape()}) {
        EXPECT_EQ(Run({Look(answer)}).size(), 1u);
    }
    disks_.clear();  // the list is filled anew each time the window is shown
    // With no disks the window still opens; the answer is "refuseButton" because "Выбрать" is
    // disabled.
    EXPECT_EQ(Run({Look(ModalAnswers::Press("refuseButton"))}).size(), 1u);
    // With an empty disk list the only row is the hint text, not an entry for a disk.
    EXPECT_EQ(seen_.entries, std::vector<std::string>{kNoDiskHint});  // the hint, no disk
    EXPECT_FALSE(seen_.chooseEnabled);
    EXPECT_EQ(Read("config.ini"), "");
    // folder_ is the second disk, so it is checked too: no write reached either root.
    EXPECT_FALSE(std::filesystem::exists(folder_ / "config.ini"));
}

TEST_F(ToDevice, ValidationFaultStopsBeforeTheDiskWindow) {
    window_->findChild<toolkit::MaskedEdit*>(QStringLiteral("configurationKeyField"))->SetBytes("");
    // Only one window appears, the form error, because the disk window is never opened; its
    // continue button ends the command.
    const auto windows = Run({ModalAnswers::Press("continueButton")});
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].title, "FormErrorMessage2");
    // The disk window never ran, so the Look step never filled seen_.
    EXPECT_TRUE(seen_.entries.empty());
    EXPECT_EQ(Read("config.ini"), "");
}

TEST_F(ToDevice, ReadOnlyConfigurationGivesTheErrorWindow) {
    ASSERT_TRUE(platform::WriteFileSafely(disk_ / "config.ini", "old").ok());
    // The existing config.ini can no longer be replaced, so the write fails at the first file.
    test::MakeReadOnly(disk_ / "config.ini");
    const auto windows =
        Run({ModalAnswers::Press("chooseButton"), ModalAnswers::Press("continueButton")});
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[1].title, "FormErrorMessage2");
    // The error text names the full path of the file that could not be written; the fourth text
    // gives the advice that goes with a read-only file.
    EXPECT_EQ(windows[1].texts.at(1), "Ошибка записи в файл\n" + (disk_ / "config.ini"));
    EXPECT_EQ(windows[1].texts.at(3), "Проверьте отсутствие запрета записи");
    // Only "continueButton" is visible, so the error window offers no other choice.
    EXPECT_EQ(windows[1].visibleButtons, std::vector<std::string>{"continueButton"});
    // The old content survives because the failed write left the file untouched.
    EXPECT_EQ(Read("config.ini"), "old");
}

// A failure after config.ini was replaced: the error window says which files on the device are
// new and that it must be written again.
TEST_F(ToDevice, AHalfWrittenDeviceIsNamedInTheErrorWindow) {
    ASSERT_TRUE(platform::WriteFileSafely(disk_ / "config.ini", "old config").ok());
    ASSERT_TRUE(platform::WriteFileSafely(disk_ / "clock.txt", "old clock").ok());
    // Removing the journal first means that everything read from it below was written by this run
    // alone.
    std::filesystem::remove(platform::JournalPath());
    // The second rename fails with EIO. As the comment says, that rename is clock.txt's, so
    // config.ini has already been renamed into place by then.
    test::FaultyFileSystem faulty({test::Call::Rename, 2, EIO});  // clock.txt's rename
    // For as long as seam is in scope, file calls go through faulty; it ends when the test
    // returns.
    platform::ScopedFileSystem seam(faulty);
    const auto windows =
        Run({ModalAnswers::Press("chooseButton"), ModalAnswers::Press("continueButton")});
    ASSERT_EQ(windows.size(), 2u);
    // The journal keeps the file that failed and the system's reason.
    const std::string journal = platform::ReadWholeFile(platform::JournalPath()).data;
    EXPECT_NE(journal.find("\tdisk\t" + (disk_ / "clock.txt") + "\t"), std::string::npos)
        << journal;
    // The journal's record ends in a failed field with the system's text for EIO, and nothing
    // follows it.
    EXPECT_EQ(journal.substr(journal.find("\tfailed\t")), "\tfailed\tInput/output error\n");
    EXPECT_EQ(windows[1].title, "FormErrorMessage2");
    EXPECT_EQ(windows[1].texts.at(1), "Ошибка записи в файл\n" + (disk_ / "clock.txt"));
    // Because config.ini is new and clock.txt is old, the advice names both files and asks for the
    // whole write to be run again.
    EXPECT_EQ(windows[1].texts.at(3),
              "На устройстве новый файл config.ini и старый clock.txt:\n"
              "запишите конфигурацию в устройство ещё раз");
    // config.ini already holds the new text even though the command failed: the first rename went
    // through.
    EXPECT_EQ(Read("config.ini"), config::WriteText(window_->Record()));
    // clock.txt keeps its old content because its rename was the one that failed.
    EXPECT_EQ(Read("clock.txt"), "old clock");
}

TEST(LogicalDiskForm, LayoutAndFocusColours) {
    // The window gets no parent and a supplier lambda that is called to fill the list.
    LogicalDisk_Form window(nullptr, [] {
        return std::vector<platform::RemovableDisk>{
            {"Disk /media/a [сменный диск]", "/media/a", "", 0}};
    });
    window.show();
    EXPECT_EQ(window.size(), QSize(366, 230));
    auto* list = window.findChild<QListWidget*>(QStringLiteral("diskList"));
    auto* choose = window.findChild<QPushButton*>(QStringLiteral("chooseButton"));
    auto* refuse = window.findChild<QPushButton*>(QStringLiteral("refuseButton"));
    EXPECT_EQ(list->geometry(), QRect(8, 8, 353, 177));
    EXPECT_EQ(choose->geometry(), QRect(8, 192, 169, 33));
    EXPECT_EQ(refuse->geometry(), QRect(192, 192, 169, 33));
    EXPECT_EQ(choose->text(), QStringLiteral("Выбрать"));
    EXPECT_EQ(refuse->text(), QStringLiteral("Отказаться"));
    // The only disk is current from the start, so ChosenRoot gives its root with no click.
    EXPECT_EQ(window.ChosenRoot(), "/media/a");
    // A screen reader names the list, not only its entries.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(list)->text(QAccessible::Name),
              QStringLiteral("Сменные диски"));

    window.activateWindow();
    // Focus changes only show their colour once the window is active, hence the wait before any
    // setFocus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    list->setFocus();
    EXPECT_EQ(toolkit::BackgroundOf(*list), toolkit::kFocusColour);
    refuse->setFocus();
    EXPECT_EQ(toolkit::BackgroundOf(*refuse), toolkit::kFocusColour);
    // After focus moves to the refuse button, the list goes back to the palette's Base colour, so
    // the highlight follows the focus.
    EXPECT_EQ(toolkit::BackgroundOf(*list), QApplication::palette(list).color(QPalette::Base));
}

// Two sticks with the same label, mounted at points of 60 characters: each entry shows the label,
// the size and the whole mount point, in lines that fit the list; no ink runs to its right edge
// and the list never scrolls sideways.
TEST(LogicalDiskForm, ShowsEachDiskWholeAndTellsTwoAlikeApart) {
    namespace fs = std::filesystem;
    const test::TempDir temp;
    const fs::path proc = temp / "proc", sys = temp / "sys", udev = temp / "udev";
    const std::string first = "/media/service-technician/TKX40-GPRS-CONVERTER-2026-NUMBER-1";
    const std::string second = "/media/service-technician/TKX40-GPRS-CONVERTER-2026-NUMBER-2";
    // 60 characters is longer than one line of the list can hold, which the three-line check below
    // relies on.
    ASSERT_EQ(first.size(), 60u);
    const std::string usb = "pci0000:00/0000:00:14.0/usb2/";
    const std::vector<test::FakeMount> machine{
        {"first stick", "40 22 8:17 / " + first + " rw - vfat /dev/sdb1 rw",
         usb + "2-1/2-1:1.0/host6/target6:0:0/6:0:0:0/block/sdb/sdb1", "1", "0", true},
        {"second stick", "41 22 8:33 / " + second + " rw - vfat /dev/sdc1 rw",
         usb + "2-2/2-2:1.0/host7/target7:0:0/7:0:0:0/block/sdc/sdc1", "1", "0", true}};
    test::BuildMachine(proc, sys, machine);
    test::SetDeviceSize(sys, machine[0].device, 15'728'640);
    test::SetDeviceSize(sys, machine[1].device, 62'521'344);
    test::RecordLabel(udev, "8:17", "TKX40");
    // Both disks get the same label "TKX40", so the only things telling the two entries apart are
    // their sizes and mount points.
    test::RecordLabel(udev, "8:33", "TKX40");

    LogicalDisk_Form window(nullptr, [&] {
        // Here the disks come from the fake proc, sys and udev trees rather than from a fixed
        // vector.
        return platform::RemovableDisks(proc.string(), sys.string(), udev.string());
    });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* list = window.findChild<QListWidget*>(QStringLiteral("diskList"));
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), QString::fromStdString("TKX40 (7,5 ГБ)\n" + first));
    EXPECT_EQ(list->item(1)->text(), QString::fromStdString("TKX40 (29,8 ГБ)\n" + second));
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
    // A maximum of 0 means there is no sideways scroll range at all, not just a hidden scroll bar.
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);

    const int width = list->viewport()->width();
    for (int row = 0; row < list->count(); ++row) {
        SCOPED_TRACE(row);
        QListWidgetItem* item = list->item(row);
        // Scrolling first puts the row wholly inside the viewport, so its rectangle can be checked
        // against both edges and grabbed as pixels.
        list->scrollToItem(item);
        const QRect rect = list->visualItemRect(item);
        EXPECT_GE(rect.left(), 0);
        EXPECT_LE(rect.right(), width - 1);
        ASSERT_GE(rect.top(), 0);
        ASSERT_LE(rect.bottom(), list->viewport()->height() - 1);

        // By the fonts' metrics: the label and size on the first line, the mount point whole in
        // the lines below, each line inside the entry.
        const std::vector<ShownLine> lines = DiskItemLines(item->text(), list->font(), width);
        ASSERT_GE(lines.size(), 3u);  // a mount point this long takes two lines at least
        // The first line shown is the whole first line of the text, which holds the label and the
        // size.
        EXPECT_EQ(lines[0].text, item->text().section(QChar('\n'), 0, 0));
        QString mountPoint;
        for (std::size_t i = 1; i < lines.size(); ++i) mountPoint += lines[i].text;
        // Joined back together, the lines after the first give the mount point exactly: wrapping
        // loses no characters and adds none.
        EXPECT_EQ(mountPoint, item->text().section(QChar('\n'), 1));
        for (const ShownLine& line : lines) {
            // ShownWidth measures the drawn width, so no line may end past the viewport's right
            // edge.
            EXPECT_LE(line.place.left() + toolkit::ShownWidth(QFontMetrics(line.font), line.text),
                      width)
                << line.text.toStdString();
            EXPECT_LE(line.place.bottom(), rect.height() - 1);
        }

        // By the pixels: ink on every line's rows, none in the last columns of the list.
        const QImage image = list->viewport()->grab(rect).toImage();
        // The top-right pixel of the grabbed row is taken as the background; the last check below
        // shows that this corner holds no ink.
        const QColor background(image.pixel(image.width() - 1, 0));
        const auto inkIn = [&](int left, int right, int top, int bottom) {
            int ink = 0;
            for (int y = std::max(top, 0); y <= std::min(bottom, image.height() - 1); ++y) {
                for (int x = std::max(left, 0); x <= std::min(right, image.width() - 1); ++x) {
                    // A pixel counts as ink when its contrast against the background is above 2.
                    if (toolkit::Contrast(QColor(image.pixel(x, y)), background) > 2) ++ink;
                }
            }
            return ink;
        };
        for (const ShownLine& line : lines) {
            // More than 20 ink pixels in a line's band shows that the line was actually drawn
            // there, not merely laid out.
            EXPECT_GT(inkIn(0, image.width() - 1, line.place.top(), line.place.bottom()), 20)
                << line.text.toStdString();
        }
        // The last three columns must stay blank: text that ran to the edge would leave ink there.
        EXPECT_EQ(inkIn(image.width() - 3, image.width() - 1, 0, image.height() - 1), 0);
    }
}

// Disks plugged in and taken out while the window is open show up at once; an empty list says
// what to do, and a double click on it does nothing.
TEST(LogicalDiskForm, FollowsDisksComingAndGoing) {
    std::vector<platform::RemovableDisk> disks;
    // The system's notice arrives from the event loop, as a posted call does.
    std::function<void()> notice;
    LogicalDisk_Form window(
        nullptr, [&] { return disks; },
        [&](QObject&, std::function<void()> changed) { notice = changed; });
    ASSERT_TRUE(notice);
    window.show();
    auto* list = window.findChild<QListWidget*>(QStringLiteral("diskList"));
    auto* choose = window.findChild<QPushButton*>(QStringLiteral("chooseButton"));
    const auto plugged = [&](std::vector<platform::RemovableDisk> now) {
        disks = std::move(now);
        // Queued, the notice runs later from the event loop, not inside this call, just as a
        // system notice would.
        QMetaObject::invokeMethod(&window, notice, Qt::QueuedConnection);
        const QString first =
            disks.empty() ? QString::fromUtf8(kNoDiskHint) : DiskItemText(disks[0]);
        // The wait ends once the first row shows the expected text, which is the hint when disks
        // is empty.
        EXPECT_TRUE(QTest::qWaitFor([&] { return list->item(0)->text() == first; }));
    };

    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // Empty: the hint, whole, that cannot be chosen; the focus on "Отказаться".
    EXPECT_TRUE(window.findChild<QPushButton*>(QStringLiteral("refuseButton"))->hasFocus());
    ASSERT_EQ(list->count(), 1);
    QListWidgetItem* hint = list->item(0);
    EXPECT_EQ(hint->text(), QString::fromUtf8(kNoDiskHint));
    EXPECT_FALSE(hint->flags() & Qt::ItemIsSelectable);
    EXPECT_FALSE(choose->isEnabled());
    const QRect hintRect = list->visualItemRect(hint);
    // Laid out with word wrap at the viewport width, the bounding rectangle gives the height the
    // whole hint needs; the row must be at least that tall.
    const QRect needed = QFontMetrics(hint->font())
                             .boundingRect(QRect(0, 0, list->viewport()->width(), 10000),
                                           Qt::TextWordWrap, hint->text());
    EXPECT_LE(needed.width(), list->viewport()->width());
    EXPECT_GE(hintRect.height(), needed.height());
    EXPECT_LE(hintRect.bottom(), list->viewport()->height());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, hintRect.center());
    EXPECT_TRUE(window.isVisible());
    // A result of 0 means the double click on the hint neither accepted nor closed the window.
    EXPECT_EQ(window.result(), 0);

    plugged({{"Disk /media/a [сменный диск]", "/media/a", "", 0}});
    EXPECT_EQ(list->count(), 1);
    EXPECT_TRUE(choose->isEnabled());
    EXPECT_EQ(window.ChosenRoot(), "/media/a");

    // A second disk keeps the current one current.
    plugged({{"Disk /media/b [сменный диск]", "/media/b", "", 0},
             {"Disk /media/a [сменный диск]", "/media/a", "", 0}});
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(window.ChosenRoot(), "/media/a");

    plugged({});
    EXPECT_EQ(list->count(), 1);
    EXPECT_FALSE(choose->isEnabled());
    // Once the list is back to the hint, ChosenRoot gives an empty string.
    EXPECT_EQ(window.ChosenRoot(), "");
}

}  // namespace
}  // namespace tkx::exporting
