// Opening and saving configuration files through the main window: the key dialog, the file
// dialogs, the configuration list and the program settings read at start-up.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "config/ConfigReader.h"
#include "config/ConfigWriter.h"
#include "config/Encipher.h"
#include "edit/ConfigurationList.h"
#include "edit/OpenEncrypted.h"
#include "platform/FileSystem.h"
#include "platform/UserFolders.h"
#include "platform/WriteJournal.h"
#ifdef _WIN32
#include "platform/windows/RegistryKey.h"
#endif
#include "support/FaultyFileSystem.h"
#include "support/Fixtures.h"
#include "support/ModalAnswers.h"
#include "support/SystemFiles.h"
#include "support/TempDir.h"
#include "support/WindowPages.h"
#include "toolkit/MaskedEdit.h"
#include "ui/FileDialogs.h"
#include "ui/KeyDialog.h"
#include "ui/MainWindow.h"
#include "ui/Titles.h"

namespace tkx::ui {
namespace {

using test::ModalAnswers;
using Action = ModalAnswers::Action;

using test::WriteFile;

// An encrypted configuration file with this text, opened by `key`.
void WriteEncrypted(const std::string& path, const std::string& text, const std::string& key) {
    WriteFile(path, config::Encipher(text, *edit::PrepareKey(key), "0123456789AB").file);
}

// Types the key into the key dialog and presses Enter; notes whether the wrong-key note showed.
Action TypeKey(const std::string& key, std::vector<bool>* notes = nullptr) {
    return [key, notes](QDialog& d) {
        if (notes) notes->push_back(d.findChild<QLabel*>("wrongKeyNote")->isVisible());
        auto* field = d.findChild<toolkit::MaskedEdit*>("keyField");
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, QString::fromStdString(key));
        QTest::keyClick(field, Qt::Key_Return);
    };
}

// Types this file's path into a file dialog's name field and accepts it; notes the name the
// dialog proposed.
Action ChooseFile(const std::string& path, std::string* proposed = nullptr) {
    return [path, proposed](QDialog& d) {
        auto* name = d.findChild<QLineEdit*>("fileNameEdit");
        if (proposed) *proposed = name->text().toStdString();
        // The dialog lives on and keeps the file chosen last selected in its list, which would
        // win over the name set here: the file is selected as well.
        static_cast<QFileDialog&>(d).selectFile(QString::fromStdString(path));
        // Accepted once this answer is over, so that a question it raises can be answered too.
        // The name goes in right before: the dialog's folder model fills in the background and,
        // when it selects a file, puts that file's name into the field.
        QTimer::singleShot(0, &d, [&d, name, path] {
            name->setText(QString::fromStdString(path));
            d.accept();
        });
    };
}

// Answers the question whether to replace an existing file with yes.
Action Replace() {
    return [](QDialog& d) { static_cast<QMessageBox&>(d).button(QMessageBox::Yes)->click(); };
}

class FilesTest : public testing::Test {
protected:
    MainWindow& Start(const QStringList& arguments = {}) {
        const auto old = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
        window_ = std::make_unique<MainWindow>(arguments);
        window_->show();
        std::filesystem::current_path(old);
        window_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        return *window_;
    }
    // The field's text, its page shown first when it never was.
    std::string Text(const char* name) {
        return test::PageControl(*window_, QString::fromLatin1(name))->Bytes();
    }
    void Click(const char* name) {
        QTest::mouseClick(window_->findChild<QPushButton*>(QString::fromLatin1(name)),
                          Qt::LeftButton);
    }
    QTreeWidget* List() { return window_->findChild<QTreeWidget*>("fileList"); }
    // A mouse click in the middle of the column's header section.
    void ClickHeader(int column) {
        QHeaderView* header = List()->header();
        const QPoint middle(
            header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, middle);
    }
    std::string Counter() {
        return window_->findChild<QLabel*>("positionCounter")->text().toStdString();
    }
    std::vector<std::string> ListColumn(int column) {
        std::vector<std::string> texts;
        for (int i = 0; i < List()->topLevelItemCount(); ++i) {
            texts.push_back(List()->topLevelItem(i)->text(column).toStdString());
        }
        return texts;
    }

    test::TempDir dir_;
    std::unique_ptr<MainWindow> window_;
};

TEST_F(FilesTest, KeyDialogUntilTheRightKey) {
    const std::string file = dir_ / "start.CRY";
    WriteEncrypted(file, "gi-00000000ABCD\r\n", "right key");
    std::vector<bool> notes;
    ModalAnswers answers(
        {TypeKey("wrong", &notes), TypeKey("   ", &notes), TypeKey("right key", &notes)});
    MainWindow& window = Start({QString::fromStdString(file)});
    ASSERT_EQ(answers.seen().size(), 3u);
    // The first showing has no note; after a wrong key it has, also after a blank key.
    EXPECT_EQ(notes, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(window.windowTitle(), StartupTitle(QString::fromStdString(file)));
    EXPECT_EQ(Text("identifierField"), "0000-0000-ABCD");
    // A file without its own key takes the key that opened it.
    EXPECT_EQ(Text("configurationKeyField"), "right key");
    EXPECT_EQ(Text("oldKeyField"), "right key");
    EXPECT_EQ(window.LastEnteredKey(), "right key");
}

TEST_F(FilesTest, KeyDialogTakesLatinLettersDigitsAndBlanksUpTo32) {
    std::string last;
    DialogSetKeyConfig dialog(nullptr, last);
    dialog.UseOpeningForm();
    dialog.show();
    auto* field = dialog.findChild<toolkit::MaskedEdit*>("keyField");
    for (const QChar c : QString::fromUtf8("ab-;Дc 9")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
    }
    EXPECT_EQ(field->Bytes(), "abc 9");
    QTest::keyClicks(field, QString(40, QLatin1Char('x')));
    EXPECT_EQ(field->Bytes().size(), 32u);
    EXPECT_FALSE(dialog.findChild<QLabel*>("keyCaption")->isVisible());
    EXPECT_EQ(dialog.findChild<QLabel*>("wrongKeyNote")->text(),
              QString::fromUtf8("(текущий ключ не верный)"));
    dialog.hide();

    for (const auto& [answer, result] : std::vector<std::pair<Action, int>>{
             {ModalAnswers::Press("acceptButton"), kKeyAccepted},
             {ModalAnswers::Escape(), kKeyRefused},
             {ModalAnswers::Press("refuseButton"), kKeyRefused},
             {ModalAnswers::Close(), 0},
         }) {
        ModalAnswers answers({answer});
        last = "kept";
        EXPECT_EQ(dialog.Ask(), result);
        EXPECT_EQ(last, "kept");  // the field showed the last key, accepted or not
    }
}

TEST_F(FilesTest, OpenDialogPlainAndEncryptedWithTheLastKey) {
    WriteFile(dir_ / "plain.txt", "gi-1111\r\n");
    WriteEncrypted(dir_ / "a.CRY", "gi-2222\r\nks1-OWN\r\n", "k1");
    WriteEncrypted(dir_ / "b.cry", "gi-3333\r\n", "k1");
    // Made before the dialog first lists the folder: one made later may be missing from its
    // model when its name is typed.
    WriteEncrypted(dir_ / "c.cry", "gi-4444\r\n", "other");
    MainWindow& window = Start();
    window.Settings().listMode = false;

    {
        ModalAnswers answers({ChooseFile(dir_ / "plain.txt")});
        Click("openButton");
        EXPECT_EQ(answers.seen().at(0).title, "Выберете файл конфигурации");
        EXPECT_EQ(Text("identifierField"), "1111-0000-0000");
        EXPECT_EQ(window.windowTitle(), FileTitle(QString::fromStdString(dir_ / "plain.txt")));
    }
    {
        ModalAnswers answers({ChooseFile(dir_ / "a.CRY"), TypeKey("k1")});
        Click("openButton");
        EXPECT_EQ(answers.seen().size(), 2u);
        EXPECT_EQ(Text("identifierField"), "2222-0000-0000");
        EXPECT_EQ(Text("configurationKeyField"), "OWN");  // the file's own key
    }
    {
        // The last key opens the next file without a question.
        ModalAnswers answers({ChooseFile(dir_ / "b.cry")});
        Click("openButton");
        EXPECT_EQ(answers.seen().size(), 1u);
        EXPECT_EQ(Text("identifierField"), "3333-0000-0000");
        EXPECT_EQ(Text("configurationKeyField"), "k1");
    }
    {
        // A refused key changes nothing.
        ModalAnswers answers({ChooseFile(dir_ / "c.cry"), ModalAnswers::Escape()});
        Click("openButton");
        EXPECT_EQ(answers.seen().size(), 2u);
        EXPECT_EQ(Text("identifierField"), "3333-0000-0000");
        EXPECT_EQ(window.windowTitle(), FileTitle(QString::fromStdString(dir_ / "b.cry")));
    }
}

TEST_F(FilesTest, SaveProposesTheMaskNameAndWritesTheText) {
    WriteFile(dir_ / "start.ini", test::ReadFixture("sample.ini"));  // identifier 0123456789AB
    MainWindow& window = Start({QString::fromStdString(dir_ / "start.ini")});
    window.Settings().saveFolder = dir_.path();
    std::string proposed;
    auto answers = std::make_unique<ModalAnswers>(std::vector<Action>{
        ChooseFile(dir_ / "saved.ini", &proposed), ModalAnswers::Press("continueButton")});
    Click("saveButton");
    ASSERT_EQ(answers->seen().size(), 2u);
    EXPECT_EQ(answers->seen()[0].title, "Выбор файла для сохранение конфигурации...");
    EXPECT_EQ(proposed, "TKX40G_0123456789AB.ini");
    // List mode: the dialog starts in the save folder.
    EXPECT_EQ(window.SaveDialog().dialog().directory().absolutePath().toStdString(), dir_.path());
    EXPECT_EQ(answers->seen()[1].texts,
              (std::vector<std::string>{
                  "Операция выполнена",
                  "Конфигурация успешно записана в файл:\n\n" + (dir_ / "saved.ini")}));
    EXPECT_EQ(test::ReadFile(dir_ / "saved.ini"), config::WriteText(window.Record()));
    EXPECT_EQ(window.windowTitle(), FileTitle(QString::fromStdString(dir_ / "saved.ini")));

    answers.reset();
    window.Settings().maskMode = false;
    ModalAnswers refused({[&](QDialog& d) {
        proposed = d.findChild<QLineEdit*>("fileNameEdit")->text().toStdString();
        d.reject();
    }});
    Click("saveButton");
    EXPECT_EQ(proposed, "config.ini");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "x.ini"));
}

TEST(FileDialogs, SidebarHoldsTheSaveFolderAndEveryRemovableDisk) {
    const QUrl computer(QStringLiteral("file:"));
    const QUrl home = QUrl::fromLocalFile(QDir::homePath());
    EXPECT_EQ(SidebarPlaces(QStringLiteral("/srv/cfg/"),
                            {{"Disk /media/a [сменный диск]", "/media/a", "", 0},
                             {"Disk /media/Б В [сменный диск]", "/media/Б В", "", 0}}),
              (QList<QUrl>{computer, home, QUrl::fromLocalFile(QStringLiteral("/srv/cfg")),
                           QUrl::fromLocalFile(QStringLiteral("/media/a")),
                           QUrl::fromLocalFile(QStringLiteral("/media/Б В"))}));
    // Each place once.
    EXPECT_EQ(SidebarPlaces(QDir::homePath() + "/",
                            {{"Disk /media/a [сменный диск]", "/media/a", "", 0},
                             {"Disk /media/a [сменный диск]", "/media/a", "", 0}}),
              (QList<QUrl>{computer, home, QUrl::fromLocalFile(QStringLiteral("/media/a"))}));
}

// Qt's own dialog texts speak Russian like the rest of the program, whatever the locale, and the
// side bar offers the save folder.
TEST_F(FilesTest, SaveDialogSpeaksRussianAndOffersTheSaveFolder) {
    const std::string file = dir_ / "old.ini";
    WriteFile(file, "old");
    Start({QString::fromStdString(std::string(TKX40_FIXTURES) + "/sample.ini")});
    window_->Settings().saveFolder = dir_.path();
    std::vector<QString> dialogTexts;
    std::vector<QString> questionButtons;
    QList<QUrl> places;
    ModalAnswers answers({
        [&](QDialog& d) {
            places = static_cast<QFileDialog&>(d).sidebarUrls();
            for (const auto* button : d.findChildren<QPushButton*>()) {
                if (button->isVisible()) dialogTexts.push_back(button->text());
            }
            for (const auto* label : d.findChildren<QLabel*>()) {
                if (label->isVisible()) dialogTexts.push_back(label->text());
            }
            ChooseFile(file)(d);
        },
        [&](QDialog& d) {
            for (const auto* button : d.findChildren<QPushButton*>()) {
                questionButtons.push_back(button->text().remove('&'));
            }
            Replace()(d);
        },
        ModalAnswers::Press("continueButton"),
    });
    Click("saveButton");
    ASSERT_EQ(answers.seen().size(), 3u);
    const auto has = [](const std::vector<QString>& texts, const QString& wanted) {
        return std::any_of(texts.begin(), texts.end(),
                           [&](const QString& t) { return t.contains(wanted); });
    };
    EXPECT_TRUE(has(dialogTexts, QStringLiteral("Сохранить"))) << dialogTexts.size();
    EXPECT_TRUE(has(dialogTexts, QStringLiteral("Отмена")));
    EXPECT_FALSE(has(dialogTexts, QStringLiteral("Cancel")));
    EXPECT_FALSE(has(dialogTexts, QStringLiteral("Look in")));
    EXPECT_FALSE(has(dialogTexts, QStringLiteral("File name")));
    const std::string question = answers.seen()[1].texts.empty() ? "" : answers.seen()[1].texts[0];
    EXPECT_EQ(question.find("already exists"), std::string::npos) << question;
    EXPECT_TRUE(has(questionButtons, QStringLiteral("Да")));
    EXPECT_TRUE(has(questionButtons, QStringLiteral("Нет")));
    EXPECT_TRUE(places.contains(QUrl::fromLocalFile(QString::fromStdString(dir_.path()))));

    // The fields' context menu.
    auto* field = window_->findChild<toolkit::MaskedEdit*>("phoneField1");
    std::unique_ptr<QMenu> menu(field->createStandardContextMenu());
    std::vector<QString> items;
    for (const QAction* action : menu->actions()) items.push_back(action->text().remove('&'));
    EXPECT_TRUE(has(items, QStringLiteral("Копировать")));
    EXPECT_TRUE(has(items, QStringLiteral("Вставить")));
    EXPECT_FALSE(has(items, QStringLiteral("Copy")));
    EXPECT_FALSE(has(items, QStringLiteral("Select All")));
}

// A file that a save wrote (every line filled with blanks) reopens with its texts as they were
// typed, so typing at their end goes on where it stopped and is saved.
TEST_F(FilesTest, ReopenedTextsTakeTypingAtTheirEnd) {
    const std::string empty = dir_ / "empty.ini";
    WriteFile(empty, config::WriteText(test::ResetAllBound()));
    Start({QString::fromStdString(empty)});
    EXPECT_EQ(Text("smsPasswordField"), "00000");
    EXPECT_EQ(Text("phoneField1"), "");

    config::T_GK_OKM_Command record = test::ResetAllBound();
    record.At(config::Item::FileKey, 1).Text[0] = "KEY1";
    record.At(config::Item::SmsPassword).Text[0] = "abcd";
    record.At(config::Item::Phone, 1).Text[0] = "+7123";
    const std::string saved = dir_ / "saved.ini";
    WriteFile(saved, config::WriteText(record));
    Start({QString::fromStdString(saved)});
    EXPECT_EQ(Text("smsPasswordField"), "abcd");
    EXPECT_EQ(Text("phoneField1"), "+7123");
    for (const auto& [name, typed] : {std::pair{"smsPasswordField", "e"}, {"phoneField1", "4"}}) {
        auto* field = window_->findChild<toolkit::MaskedEdit*>(QString::fromLatin1(name));
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(2, field->height() / 2));
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClicks(field, QString::fromLatin1(typed));
    }
    const std::string again = dir_ / "again.ini";
    ModalAnswers answers({ChooseFile(again), ModalAnswers::Press("continueButton")});
    QTest::mouseClick(window_->findChild<QPushButton*>("saveButton"), Qt::LeftButton);
    ASSERT_EQ(answers.seen().size(), 2u);
    config::T_GK_OKM_Command reopened;
    config::TLexPipe lexer;
    config::ReadConfiguration(lexer, test::ReadFile(again), reopened);
    EXPECT_EQ(reopened.At(config::Item::SmsPassword).Text[0], "abcde");
    EXPECT_EQ(reopened.At(config::Item::Phone, 1).Text[0], "+71234");
}

TEST_F(FilesTest, SaveOverAReadOnlyFileLeavesIt) {
    const std::string file = dir_ / "locked.ini";
    WriteFile(file, "old");
    test::MakeReadOnly(file);
    Start({QString::fromStdString(std::string(TKX40_FIXTURES) + "/sample.ini")});
    const QString title = window_->windowTitle();
    ModalAnswers answers({ChooseFile(file), Replace(), ModalAnswers::Press("continueButton")});
    Click("saveButton");
    ASSERT_EQ(answers.seen().size(), 3u);
    EXPECT_EQ(answers.seen()[2].texts.at(1), "Ошибка записи в файл\n" + file);
    EXPECT_EQ(answers.seen()[2].texts.at(3), "Проверьте отсутствие запрета записи");
    EXPECT_EQ(test::ReadFile(file), "old");
    EXPECT_EQ(window_->windowTitle(), title);
}

// The saved text holds the keys: a file that belongs to another user is not handed the keys, it
// is left as it was (in a shared folder such as /tmp anybody may have made the name first).
TEST_F(FilesTest, SaveOverAFileOfAnotherUserLeavesIt) {
    const std::string file = dir_ / "theirs.ini";
    WriteFile(file, "old");
    if (!test::GiveToAnotherUser(file)) GTEST_SKIP() << "only root can give a file to another user";
    Start({QString::fromStdString(std::string(TKX40_FIXTURES) + "/sample.ini")});
    ModalAnswers answers({ChooseFile(file), Replace(), ModalAnswers::Press("continueButton")});
    Click("saveButton");
    ASSERT_EQ(answers.seen().size(), 3u);
    EXPECT_EQ(answers.seen()[2].texts.at(1), "Ошибка записи в файл\n" + file);
    EXPECT_EQ(test::ReadFile(file), "old");
    EXPECT_TRUE(test::BelongsToAnotherUser(file));
}

// Every failure the disk can give a save, and what the error window says: before the rename the
// old file is kept; after it the new file stands and the window says so.
TEST_F(FilesTest, AFailedSaveSaysWhatTheDiskHolds) {
    const std::string file = dir_ / "kept.ini";
    const std::string sample = std::string(TKX40_FIXTURES) + "/sample.ini";
    Start({QString::fromStdString(sample)});
    const std::string longAdvice =
        "Проверьте отсутствие запрета записи\nи наличие свободного места";
    struct Case {
        test::Fault fault;
        bool replaced;
    };
    for (const Case& c : std::vector<Case>{
             {{test::Call::Write, 1, ENOSPC}, false},
             {{test::Call::Write, 1, EIO, test::Fault::Short}, false},
             {{test::Call::Sync, 1, EIO}, false},
             {{test::Call::Rename, 1, EROFS}, false},
             {{test::Call::MakeTemporary, 1, ENOSPC}, false},
             {{test::Call::Stat, 2, EACCES}, false},
             {{test::Call::Open, 1, EIO}, true},   // the folder cannot be opened to flush it
             {{test::Call::Sync, 2, EIO}, true},   // the folder's flush fails
             {{test::Call::Close, 2, EIO}, true},  // the folder's close fails
         }) {
        WriteFile(file, "old");
        test::FaultyFileSystem faulty(c.fault);
        platform::ScopedFileSystem seam(faulty);
        ModalAnswers answers({ChooseFile(file), Replace(), ModalAnswers::Press("continueButton")});
        QTest::mouseClick(window_->findChild<QPushButton*>("saveButton"), Qt::LeftButton);
        ASSERT_EQ(answers.seen().size(), 3u);
        const test::SeenWindow& error = answers.seen()[2];
        EXPECT_EQ(error.title, "FormErrorMessage2");
        const std::string now = test::ReadFile(file);
        if (c.replaced) {
            EXPECT_EQ(
                error.texts.at(1),
                "Файл заменён новой конфигурацией, но запись\nна диск не подтверждена:\n" + file);
            EXPECT_EQ(error.texts.at(3), "Проверьте диск и сохраните конфигурацию ещё раз");
            EXPECT_NE(now, "old");
        } else {
            EXPECT_EQ(error.texts.at(1), "Ошибка записи в файл\n" + file);
            EXPECT_EQ(error.texts.at(3), longAdvice);
            EXPECT_EQ(now, "old");
        }
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 1)
            << "no temporary file left";
    }
}

// The journal keeps a line per save: where, which device, and how it ended, with the system's
// reason of a failure.
TEST_F(FilesTest, EverySaveLeavesALineInTheJournal) {
    const std::string journal = platform::JournalPath();
    // Under the user's state folder (XDG_STATE_HOME; %LOCALAPPDATA% on Windows), which the tests'
    // main points at a folder of their own.
    ASSERT_FALSE(platform::StateHome().empty());
    ASSERT_EQ(journal.rfind(platform::StateHome() + "/", 0), 0u);
    std::filesystem::remove(journal);
    const std::string file = dir_ / "saved.ini";
    Start({QString::fromStdString(std::string(TKX40_FIXTURES) + "/sample.ini")});
    {
        ModalAnswers answers({ChooseFile(file), ModalAnswers::Press("continueButton")});
        Click("saveButton");
        ASSERT_EQ(answers.seen().size(), 2u);
    }
    {
        test::FaultyFileSystem faulty({test::Call::Write, 1, ENOSPC});
        platform::ScopedFileSystem seam(faulty);
        ModalAnswers answers({ChooseFile(file), Replace(), ModalAnswers::Press("continueButton")});
        Click("saveButton");
        ASSERT_EQ(answers.seen().size(), 3u);
        EXPECT_EQ(answers.seen()[2].title, "FormErrorMessage2");
    }
    std::vector<std::string> lines;
    std::istringstream text(test::ReadFile(journal));
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u);
    const std::string where = "\tfile\t" + file + "\t0123-4567-89AB\t";
    EXPECT_EQ(lines[0].substr(20), where + "ok\t") << lines[0];
    EXPECT_EQ(lines[1].substr(20), where + "failed\tNo space left on device") << lines[1];
    EXPECT_EQ(lines[0][10], 'T');
}

// A save through a link replaces the link's target; the link stays.
TEST_F(FilesTest, SaveThroughALinkWritesItsTarget) {
    std::filesystem::create_directory(dir_ / "real");
    WriteFile(dir_ / "real/target.ini", "old");
    std::filesystem::create_symlink("real/target.ini", dir_ / "link.ini");
    Start({QString::fromStdString(std::string(TKX40_FIXTURES) + "/sample.ini")});
    ModalAnswers answers(
        {ChooseFile(dir_ / "link.ini"), Replace(), ModalAnswers::Press("continueButton")});
    QTest::mouseClick(window_->findChild<QPushButton*>("saveButton"), Qt::LeftButton);
    ASSERT_EQ(answers.seen().size(), 3u);
    EXPECT_EQ(answers.seen()[2].texts.at(0), "Операция выполнена");
    EXPECT_TRUE(std::filesystem::is_symlink(dir_ / "link.ini"));
    EXPECT_NE(test::ReadFile(dir_ / "real/target.ini"), "old");
}

// A start-up file that is no regular file, or far too large, is not read: the error window says
// why and the window starts with the defaults. A FIFO without a writer would hang a blocking read.
TEST_F(FilesTest, AStartupFileThatIsNoConfigurationGivesTheErrorWindow) {
    WriteFile(dir_ / "huge.ini", "gi-0123\r\n");
    std::filesystem::resize_file(dir_ / "huge.ini", 1 << 30);
    struct Case {
        std::string file, advice;
    };
    const std::string notAFile = "Это не обычный файл: выберите\nфайл конфигурации";
    std::vector<Case> cases{
        {dir_ / "huge.ini", "Файл больше 1 МБ и не может быть\nфайлом конфигурации"}};
    // Named pipes and devices, where file names hold them.
    for (const char* pipe : {"fifo.ini", "fifo.cry"}) {
        if (test::MakeNamedPipe(dir_ / pipe)) cases.push_back({dir_ / pipe, notAFile});
    }
    if (!test::EndlessDevice().empty()) cases.push_back({test::EndlessDevice(), notAFile});
    for (const Case& c : cases) {
        ModalAnswers answers({ModalAnswers::Press("continueButton")});
        MainWindow& window = Start({QString::fromStdString(c.file)});
        ASSERT_EQ(answers.seen().size(), 1u) << c.file;
        EXPECT_EQ(answers.seen()[0].title, "FormErrorMessage2");
        EXPECT_EQ(answers.seen()[0].texts.at(1), "Ошибка чтения файла\n" + c.file);
        EXPECT_EQ(answers.seen()[0].texts.at(3), c.advice);
        EXPECT_EQ(window.windowTitle(), BaseTitle());
        EXPECT_EQ(Text("identifierField"), "0000-0000-0000");
    }
}

class FileListTest : public FilesTest {
protected:
    void EnterList() {
        window_->Settings().listMode = true;
        window_->Settings().saveFolder = (dir_ / "cfg");
        Click("openButton");
    }
    void WaitUntilAllRead() {
        for (int i = 0; i < 100 && window_->findChild<QLabel*>("positionCounter")
                                           ->palette()
                                           .color(QPalette::WindowText) != QColor(0, 0, 128);
             ++i) {
            QTest::qWait(20);
        }
    }
    void SetUp() override { std::filesystem::create_directory(dir_ / "cfg"); }
};

TEST_F(FileListTest, TwentyFilesFifteenAtOnceTheRestInTheBackground) {
    for (int i = 0; i < 20; ++i) {
        WriteFile(dir_ / ("cfg/f" + std::to_string(100 + i) + ".ini"),
                  "gi-" + std::to_string(100 + i) + "\r\n");
    }
    Start();
    EnterList();
    EXPECT_TRUE(List()->isVisible());
    EXPECT_FALSE(window_->findChild<QWidget*>("pageControl")->isVisible());
    EXPECT_EQ(Counter(), "1 из 20");
    const QColor counter =
        window_->findChild<QLabel*>("positionCounter")->palette().color(QPalette::WindowText);
    EXPECT_EQ(counter, QColor(255, 0, 0));
    const auto identifiers = ListColumn(1);
    EXPECT_EQ(
        std::count(identifiers.begin(), identifiers.end(), std::string(edit::kUnreadIdentifier)),
        5);
    WaitUntilAllRead();
    const auto read = ListColumn(1);
    EXPECT_EQ(std::count(read.begin(), read.end(), std::string(edit::kUnreadIdentifier)), 0);
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i], ListColumn(2)[i].substr(1, 3) + "0-0000-0000");
    }
}

TEST_F(FileListTest, EncryptedFirstSortingAndOpeningByEnter) {
    WriteEncrypted(dir_ / "cfg/z.cry", "gi-1\r\n", "k");
    WriteEncrypted(dir_ / "cfg/A.CRY", "gi-2\r\n", "k");
    WriteFile(dir_ / "cfg/b.ini", "gi-BBBB\r\ngd-999.999\r\n");
    WriteFile(dir_ / "cfg/C.ini", "gi-CCCC\r\n");
    WriteFile(dir_ / "cfg/a.ini", "gi-AAAA\r\n");
    WriteFile(dir_ / "cfg/other.txt", "gi-DDDD\r\n");
    Start();
    EnterList();
    EXPECT_EQ(ListColumn(0), (std::vector<std::string>{"+", "+", " ", " ", " "}));
    EXPECT_EQ(ListColumn(1)[0], "0123-4567-89AB");  // from the plain header

    auto captions = [&] {
        std::vector<std::string> texts;
        for (int c = 0; c < 3; ++c) texts.push_back(List()->headerItem()->text(c).toStdString());
        return texts;
    };
    EXPECT_EQ(captions(), (std::vector<std::string>{"Ш", "Идентификатор", "Файл"}));
    ClickHeader(2);
    EXPECT_EQ(captions(), (std::vector<std::string>{"Ш", "Идентификатор", "Имя файла(Z-A)"}));
    EXPECT_EQ(ListColumn(2),
              (std::vector<std::string>{"z.cry", "b.ini", "a.ini", "C.ini", "A.CRY"}));
    ClickHeader(2);
    EXPECT_EQ(captions(), (std::vector<std::string>{"Ш", "Идентификатор", "Имя файла(A-Z)"}));
    EXPECT_EQ(ListColumn(2),
              (std::vector<std::string>{"A.CRY", "C.ini", "a.ini", "b.ini", "z.cry"}));

    List()->setCurrentItem(List()->topLevelItem(3));  // b.ini
    EXPECT_EQ(Counter(), "4 из 5");
    QTest::keyClick(List(), Qt::Key_Return);
    EXPECT_FALSE(List()->isVisible());
    EXPECT_TRUE(window_->findChild<QWidget*>("pageControl")->isVisible());
    EXPECT_EQ(Text("identifierField"), "BBBB-0000-0000");
    EXPECT_EQ(Text("periodField1"), "030");  // out of range: the default
    EXPECT_EQ(window_->windowTitle(), FileTitle(QString::fromStdString(dir_ / "cfg/b.ini")));

    // The sort captions stay when the list is built again; the entries come in folder order.
    EnterList();
    EXPECT_EQ(captions(), (std::vector<std::string>{"Ш", "Идентификатор", "Имя файла(A-Z)"}));
    EXPECT_EQ(ListColumn(0)[0], "+");
}

TEST_F(FileListTest, EscAndAFailedEncryptedOpenKeepWhatWasThere) {
    WriteEncrypted(dir_ / "cfg/a.cry", "gi-1\r\n", "k");
    WriteFile(dir_ / "cfg/b.ini", "gi-BBBB\r\n");
    Start();
    const QString title = window_->windowTitle();
    EnterList();
    QTest::keyClick(List(), Qt::Key_Escape);
    EXPECT_FALSE(List()->isVisible());
    EXPECT_EQ(Text("identifierField"), "0000-0000-0000");

    EnterList();
    List()->setCurrentItem(List()->topLevelItem(0));
    {
        ModalAnswers answers({ModalAnswers::Press("refuseButton")});
        Click("openFileButton");
        EXPECT_EQ(answers.seen().size(), 1u);
    }
    EXPECT_TRUE(List()->isVisible());
    EXPECT_EQ(List()->currentItem(), List()->topLevelItem(0));
    EXPECT_EQ(window_->windowTitle(), title);

    ModalAnswers right({TypeKey("k")});
    const QPoint entry = List()->visualItemRect(List()->topLevelItem(0)).center();
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, entry);
    QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, entry);
    EXPECT_FALSE(List()->isVisible());
    EXPECT_EQ(Text("identifierField"), "1000-0000-0000");
}

TEST_F(FileListTest, NamesBeyondAsciiAreShownDecodedAndSortedByTheirBytes) {
    WriteFile(dir_ / "cfg/Объект.ini", "gi-1\r\n");
    WriteFile(dir_ / "cfg/zeta.ini", "gi-2\r\n");
    Start();
    EnterList();
    ClickHeader(2);
    EXPECT_EQ(ListColumn(2), (std::vector<std::string>{"Объект.ini", "zeta.ini"}));
    EXPECT_EQ(ListColumn(1), (std::vector<std::string>{"1000-0000-0000", "2000-0000-0000"}));
}

TEST_F(FileListTest, AnEmptyFolder) {
    Start();
    EnterList();
    EXPECT_EQ(Counter(), "0 из 0");
    EXPECT_FALSE(window_->findChild<QPushButton*>("openFileButton")->isEnabled());
    Click("cancelListButton");
    EXPECT_FALSE(List()->isVisible());
}

// The settings as the system keeps them: the settings file in XDG_CONFIG_HOME on Linux, the
// registry key on Windows (the tests' main gives both a place of the tests' own).
TEST_F(FilesTest, SettingsAreReadAtStartup) {
#ifdef _WIN32
    {
        auto key = platform::windows::RegistryKey::ForWriting(HKEY_CURRENT_USER);
        key.Put("ListModeOpenSave", {edit::StoredValue::Type::String, 0, "text"});
        key.Put("MaskPref", {edit::StoredValue::Type::String, 0, "Obj"});
        ASSERT_TRUE(key.ok());
    }
#else
    const std::string folder = qEnvironmentVariable("XDG_CONFIG_HOME").toStdString() + "/Varnex";
    std::filesystem::create_directories(folder);
    WriteFile(folder + "/TKX40G.reg",
              "Windows Registry Editor Version 5.00\n\n"
              "[HKEY_LOCAL_MACHINE\\Software\\Varnex\\TKX40G]\n"
              "\"ListModeOpenSave\"=\"text\"\n\"MaskPref\"=\"Obj\"\n");
#endif
    Start();
    EXPECT_FALSE(window_->Settings().listMode);
    EXPECT_EQ(window_->Settings().prefix, "Obj");
    EXPECT_EQ(window_->Settings().saveFolder, window_->Settings().programFolder);
    EXPECT_EQ(window_->Settings().programFolder.back(), '/');
#ifdef _WIN32
    ::RegDeleteTreeW(HKEY_CURRENT_USER, platform::windows::kSettingsSubKey);
#else
    std::filesystem::remove(folder + "/TKX40G.reg");
#endif
}

}  // namespace
}  // namespace tkx::ui
