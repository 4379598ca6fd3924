// The write-to-device command in the main window: the device disk window, the write and the
// message windows, answered as a user would.
#include "export/Commands.h"
#include "export/ToDevice.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QListWidget>
#include <QPushButton>
#include <QtTest/QTest>
#include <filesystem>
#include <memory>

#include "config/ConfigWriter.h"
#include "platform/FileIo.h"
#include "platform/FileSystem.h"
#include "platform/WriteJournal.h"
#include "support/FaultyFileSystem.h"
#include "support/ModalAnswers.h"
#include "support/TempDir.h"
#include "toolkit/FocusHighlight.h"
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
        AttachCommands(*window_, [this] { return disks_; });
        window_->show();
        std::filesystem::current_path(old);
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
        {"Disk /media/first [сменный диск]", disk_.path()},
        {"Disk /media/second [сменный диск]", folder_.path()}};
    std::unique_ptr<ui::MainWindow> window_;
    SeenDiskWindow seen_;
};

TEST_F(ToDevice, ChosenDiskGetsBothFilesAndTheConfirmation) {
    const auto windows =
        Run({Look(ModalAnswers::Press("chooseButton")), ModalAnswers::Press("continueButton")});
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0].title, "Выбор диска устройства:");
    EXPECT_EQ(seen_.entries, (std::vector<std::string>{"Disk /media/first [сменный диск]",
                                                       "Disk /media/second [сменный диск]"}));
    EXPECT_EQ(seen_.current, 0);
    EXPECT_TRUE(seen_.chooseEnabled);
    EXPECT_EQ(windows[1].title, "OkMessage");
    EXPECT_EQ(windows[1].texts, (std::vector<std::string>{"Операция выполнена",
                                                          "Файлы успешно записаны в устройство"}));
    EXPECT_EQ(Read("config.ini"), config::WriteText(window_->Record()));
    EXPECT_EQ(Read("clock.txt"), "clock file");
}

TEST_F(ToDevice, DoubleClickChoosesTheEntryUnderIt) {
    const auto doubleClick = [](QDialog& d) {
        auto* list = d.findChild<QListWidget*>(QStringLiteral("diskList"));
        const QRect second = list->visualItemRect(list->item(1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
    };
    const auto windows = Run({doubleClick, ModalAnswers::Press("continueButton")});
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(platform::ReadWholeFile(folder_ / "clock.txt").data, "clock file");
    EXPECT_EQ(Read("clock.txt"), "");
}

TEST_F(ToDevice, CancellingOrAnEmptyListWritesNothing) {
    for (const auto& answer :
         {ModalAnswers::Press("refuseButton"), ModalAnswers::Close(), ModalAnswers::Escape()}) {
        EXPECT_EQ(Run({Look(answer)}).size(), 1u);
    }
    disks_.clear();  // the list is filled anew each time the window is shown
    EXPECT_EQ(Run({Look(ModalAnswers::Press("refuseButton"))}).size(), 1u);
    EXPECT_EQ(seen_.entries, std::vector<std::string>{kNoDiskHint});  // the hint, no disk
    EXPECT_FALSE(seen_.chooseEnabled);
    EXPECT_EQ(Read("config.ini"), "");
    EXPECT_FALSE(std::filesystem::exists(folder_ / "config.ini"));
}

TEST_F(ToDevice, ValidationFaultStopsBeforeTheDiskWindow) {
    window_->findChild<toolkit::MaskedEdit*>(QStringLiteral("configurationKeyField"))->SetBytes("");
    const auto windows = Run({ModalAnswers::Press("continueButton")});
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].title, "FormErrorMessage2");
    EXPECT_TRUE(seen_.entries.empty());
    EXPECT_EQ(Read("config.ini"), "");
}

TEST_F(ToDevice, ReadOnlyConfigurationGivesTheErrorWindow) {
    ASSERT_TRUE(platform::WriteFileSafely(disk_ / "config.ini", "old").ok());
    ::chmod((disk_ / "config.ini").c_str(), 0444);
    const auto windows =
        Run({ModalAnswers::Press("chooseButton"), ModalAnswers::Press("continueButton")});
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[1].title, "FormErrorMessage2");
    EXPECT_EQ(windows[1].texts.at(1), "Ошибка записи в файл\n" + (disk_ / "config.ini"));
    EXPECT_EQ(windows[1].texts.at(3), "Проверьте отсутствие запрета записи");
    EXPECT_EQ(windows[1].visibleButtons, std::vector<std::string>{"continueButton"});
    EXPECT_EQ(Read("config.ini"), "old");
}

// A failure after config.ini was replaced: the error window says which files on the device are
// new and that it must be written again.
TEST_F(ToDevice, AHalfWrittenDeviceIsNamedInTheErrorWindow) {
    ASSERT_TRUE(platform::WriteFileSafely(disk_ / "config.ini", "old config").ok());
    ASSERT_TRUE(platform::WriteFileSafely(disk_ / "clock.txt", "old clock").ok());
    std::filesystem::remove(platform::JournalPath());
    test::FaultyFileSystem faulty({test::Call::Rename, 2, EIO});  // clock.txt's rename
    platform::ScopedFileSystem seam(faulty);
    const auto windows =
        Run({ModalAnswers::Press("chooseButton"), ModalAnswers::Press("continueButton")});
    ASSERT_EQ(windows.size(), 2u);
    // The journal keeps the file that failed and the system's reason.
    const std::string journal = platform::ReadWholeFile(platform::JournalPath()).data;
    EXPECT_NE(journal.find("\tdisk\t" + (disk_ / "clock.txt") + "\t"), std::string::npos)
        << journal;
    EXPECT_EQ(journal.substr(journal.find("\tfailed\t")), "\tfailed\tInput/output error\n");
    EXPECT_EQ(windows[1].title, "FormErrorMessage2");
    EXPECT_EQ(windows[1].texts.at(1), "Ошибка записи в файл\n" + (disk_ / "clock.txt"));
    EXPECT_EQ(windows[1].texts.at(3),
              "На устройстве новый файл config.ini и старый clock.txt:\n"
              "запишите конфигурацию в устройство ещё раз");
    EXPECT_EQ(Read("config.ini"), config::WriteText(window_->Record()));
    EXPECT_EQ(Read("clock.txt"), "old clock");
}

TEST(LogicalDiskForm, LayoutAndFocusColours) {
    LogicalDisk_Form window(nullptr, [] {
        return std::vector<platform::RemovableDisk>{{"Disk /media/a [сменный диск]", "/media/a"}};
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
    EXPECT_EQ(window.ChosenRoot(), "/media/a");

    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    list->setFocus();
    EXPECT_EQ(toolkit::BackgroundOf(*list), toolkit::kFocusColour);
    refuse->setFocus();
    EXPECT_EQ(toolkit::BackgroundOf(*refuse), toolkit::kFocusColour);
    EXPECT_EQ(toolkit::BackgroundOf(*list), QApplication::palette(list).color(QPalette::Base));
}

// Disks plugged in and taken out while the window is open show up at once; an empty list says
// what to do, and a double click on it does nothing.
TEST(LogicalDiskForm, FollowsDisksComingAndGoing) {
    int pipeFds[2];
    ASSERT_EQ(::pipe2(pipeFds, O_NONBLOCK | O_CLOEXEC), 0);
    std::vector<platform::RemovableDisk> disks;
    LogicalDisk_Form window(
        nullptr, [&] { return disks; }, DiskChanges{pipeFds[0], QSocketNotifier::Read});
    window.show();
    auto* list = window.findChild<QListWidget*>(QStringLiteral("diskList"));
    auto* choose = window.findChild<QPushButton*>(QStringLiteral("chooseButton"));
    const auto plugged = [&](std::vector<platform::RemovableDisk> now) {
        disks = std::move(now);
        ASSERT_EQ(::write(pipeFds[1], "x", 1), 1);
        const QString first =
            disks.empty() ? QString::fromUtf8(kNoDiskHint) : QString::fromUtf8(disks[0].entry);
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
    const QRect needed = QFontMetrics(hint->font())
                             .boundingRect(QRect(0, 0, list->viewport()->width(), 10000),
                                           Qt::TextWordWrap, hint->text());
    EXPECT_LE(needed.width(), list->viewport()->width());
    EXPECT_GE(hintRect.height(), needed.height());
    EXPECT_LE(hintRect.bottom(), list->viewport()->height());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, hintRect.center());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.result(), 0);

    plugged({{"Disk /media/a [сменный диск]", "/media/a"}});
    EXPECT_EQ(list->count(), 1);
    EXPECT_TRUE(choose->isEnabled());
    EXPECT_EQ(window.ChosenRoot(), "/media/a");

    // A second disk keeps the current one current.
    plugged({{"Disk /media/b [сменный диск]", "/media/b"},
             {"Disk /media/a [сменный диск]", "/media/a"}});
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(window.ChosenRoot(), "/media/a");

    plugged({});
    EXPECT_EQ(list->count(), 1);
    EXPECT_FALSE(choose->isEnabled());
    EXPECT_EQ(window.ChosenRoot(), "");
    ::close(pipeFds[1]);
}

}  // namespace
}  // namespace tkx::exporting
