/*
 * Tests of the main window, driven as a person drives it. The fixture builds and shows a window in
 * a temporary working folder. Tests type bytes into masked fields, click tabs and buttons, and let
 * ModalAnswers answer each modal window in turn while recording its title and texts in seen().
 * They then compare field bytes, the window's Record(), the focused control's object name and the
 * current page. Reading a field through the fixture may create its page's controls. Several tests
 * check that pages never shown behave as if they had been.
 */
#include "ui/MainWindow.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <span>

#include "config/ConfigReader.h"
#include "config/ConfigWriter.h"
#include "edit/FieldTable.h"
#include "edit/KeyGeneration.h"
#include "support/Fixtures.h"
#include "support/ModalAnswers.h"
#include "support/TempDir.h"
#include "support/WindowPages.h"
#include "toolkit/FocusHighlight.h"
#include "toolkit/MaskedEdit.h"
#include "ui/Titles.h"

namespace tkx::ui {
namespace {

using config::Item;
using edit::FieldKind;
using edit::Page;
using test::ModalAnswers;

// The working folder for one test, restored afterwards.
class InFolder {
public:
    // old_ is set in the initialiser list, so the previous folder is saved before the body changes
    // it.
    explicit InFolder(const std::string& path) : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(path);
    }
    // The old folder comes back when the object leaves scope, on an early return as well.
    ~InFolder() { std::filesystem::current_path(old_); }

private:
    // The folder that was current when the object was made; the destructor returns to it.
    std::filesystem::path old_;
};

using test::WriteFile;

// dir_ is declared before window_, so members are destroyed in reverse order: the window goes
// first, and the temporary folder is removed only after it.
class MainWindowTest : public testing::Test {
protected:
    // The window built and shown with these arguments, in a working folder of its own.
    MainWindow& Start(const QStringList& arguments = {}) {
        // The window's constructor runs inside the temporary folder, so it finds a config.ini or
        // config.cry there. The folder is restored when Start returns, so later file dialogs and
        // writes see the old working folder again.
        InFolder here(dir_.path());
        // Calling Start a second time builds the new window first, then destroys the earlier one
        // when the pointer is reassigned.
        window_ = std::make_unique<MainWindow>(arguments);
        window_->show();
        window_->activateWindow();
        // EXPECT is used rather than ASSERT because gtest's fatal assertions can only be used in
        // functions returning void, and this one returns a reference.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        return *window_;
    }

    // The field, its page shown first when it never was.
    toolkit::MaskedEdit* Field(const char* name) {
        // This yields nullptr-free access for the tests below; asking for a field is enough to
        // create its page's controls.
        return test::PageControl(*window_, QString::fromLatin1(name));
    }
    // The raw bytes of the masked edit, mask characters included, such as "030" or
    // "0000-0000-0000".
    std::string Text(const char* name) { return Field(name)->Bytes(); }
    // SetBytes sets the text directly, with no key events, so no focus change or page click takes
    // place.
    void Type(const char* name, const std::string& text) { Field(name)->SetBytes(text); }
    QPushButton* Button(const char* name) {
        // Command buttons exist from the start, unlike page controls, so a plain findChild by
        // object name finds them.
        return window_->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // A click on the tab of a page, as a person selects it.
    void ClickPage(Page page) { test::ClickPage(*window_, page); }
    // A text pasted as a person pastes it: on the clipboard, then Ctrl+V in the field that has
    // the focus.
    static void PasteHere(const QString& text) {
        // The system clipboard is shared, so each paste overwrites whatever an earlier paste left
        // there.
        QApplication::clipboard()->setText(text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    }
    std::string FocusName() {
        const QWidget* focus = window_->focusWidget();  // also while a window above it closes
        return focus != nullptr ? focus->objectName().toStdString() : "";
    }

    // Each test gets its own folder, so files written by one test are never seen by another.
    test::TempDir dir_;
    std::unique_ptr<MainWindow> window_;
};

TEST_F(MainWindowTest, StartsWithDefaultsWhenThereIsNoFile) {
    // No answers are prepared: any modal window that appears is still recorded in seen(), and the
    // last check expects it empty.
    ModalAnswers answers({});
    MainWindow& window = Start();
    EXPECT_EQ(window.windowTitle(), BaseTitle());
    // The window opens at a fixed size.
    EXPECT_EQ(window.size(), QSize(792, 407));
    EXPECT_EQ(window.CurrentPage(), Page::General);
    EXPECT_EQ(Text("periodField1"), "030");
    EXPECT_EQ(Text("periodField2"), "090");
    EXPECT_EQ(Text("answerWaitField"), "05");
    EXPECT_EQ(Text("noAnswerCountField"), "05");
    EXPECT_EQ(Text("smsPasswordField"), "00000");
    EXPECT_EQ(Text("identifierField"), "0000-0000-0000");
    EXPECT_EQ(Text("serverAddressField1"), "000.000.000.000");
    EXPECT_EQ(Text("serverPortField1"), "00000");
    EXPECT_TRUE(test::PageControl<QCheckBox>(window, "gprsActivityBox")->isChecked());
    EXPECT_TRUE(answers.seen().empty());
}

TEST_F(MainWindowTest, StartupReadsThePlainFileOfTheFirstArgument) {
    const std::string file = dir_ / "start.ini";
    // CRLF line ends as the device file has them. In "gd-005.090" the first period 005 is out of
    // range, so it is dropped without a question. In "ga1-a,b" the comma shows up in the field as
    // a dot.
    WriteFile(file, "gi-12ab\r\ngd-005.090\r\nga1-a,b\r\ngs2-010,000,000,001.00080\r\n");
    ModalAnswers answers({});
    // Only the first argument is read. The second is never opened, and the title names only the
    // first.
    MainWindow& window = Start({QString::fromStdString(file), "ignored.ini"});
    EXPECT_EQ(window.windowTitle(), BaseTitle() + ":" + QString::fromStdString(file));
    EXPECT_EQ(Text("identifierField"), "12ab-0000-0000");
    EXPECT_EQ(Text("periodField1"), "030");  // out of range: the default, without a window
    EXPECT_EQ(Text("apnField1"), "a.b");
    EXPECT_EQ(Text("serverAddressField2"), "010.000.000.001");
    EXPECT_EQ(Text("serverPortField2"), "00080");
    EXPECT_TRUE(answers.seen().empty());
}

TEST_F(MainWindowTest, StartupFileInTheWorkingFolder) {
    // Found because Start builds the window inside this folder. The title then shows the relative
    // path "./config.ini".
    WriteFile(dir_ / "config.ini", "gi-ABCD\r\n");
    Start();
    EXPECT_EQ(window_->windowTitle(), BaseTitle() + ":./config.ini");
    EXPECT_EQ(Text("identifierField"), "ABCD-0000-0000");

    // An encrypted file is preferred, and the plain one is then ignored, also when the encrypted
    // one is not opened.
    WriteFile(dir_ / "config.cry", "x");
    // Refusing the key window leaves the encrypted file unread. The plain config.ini beside it is
    // not used instead: title and fields stay at their defaults.
    ModalAnswers answers({ModalAnswers::Press("refuseButton")});
    Start();
    ASSERT_EQ(answers.seen().size(), 1u);
    EXPECT_EQ(answers.seen()[0].title, "Задание ключа шифрования файла конфигурации");
    EXPECT_EQ(window_->windowTitle(), BaseTitle());
    EXPECT_EQ(Text("identifierField"), "0000-0000-0000");
}

TEST_F(MainWindowTest, ControlsStandWhereTheLayoutPutsThem) {
    Start();
    // Every page is shown first, so each field, label and button exists before its geometry is
    // compared.
    test::ShowEveryPage(*window_);
    for (const PageLayout& page : Pages()) {
        for (const GroupLayout& group : page.groups) {
            for (const FieldPlace& place : group.fields) {
                const QWidget* field = window_->findChild<QWidget*>(FieldObjectName(place.field));
                ASSERT_NE(field, nullptr) << FieldObjectName(place.field).toStdString();
                EXPECT_EQ(field->geometry(), place.place) << field->objectName().toStdString();
                const std::string_view mask = edit::SpecOf(place.field.kind).initial;
                // Only kinds whose spec has normalise set keep a fixed mask. For those, the whole
                // initial mask must fit with a 4-pixel margin, so no part of it is scrolled out of
                // view.
                if (edit::SpecOf(place.field.kind).normalise) {  // a fixed mask is seen whole
                    EXPECT_LT(field->fontMetrics().horizontalAdvance(
                                  QString::fromLatin1(mask.data(), qsizetype(mask.size()))),
                              field->width() - 4)
                        << field->objectName().toStdString();
                }
            }
            // Labels have no object names, so each one is sought by its caption and position
            // together. Every match is checked against its width.
            for (const LabelPlace& label : group.labels) {
                bool found = false;
                for (const QLabel* shown : window_->findChildren<QLabel*>()) {
                    if (shown->text() == QString::fromUtf8(label.caption) &&
                        shown->pos() == QPoint(label.x, label.y)) {
                        found = true;
                        EXPECT_LE(shown->fontMetrics().horizontalAdvance(shown->text()),
                                  label.width)
                            << label.caption;
                    }
                }
                EXPECT_TRUE(found) << label.caption;
            }
        }
    }
    // Command buttons stand outside the pages, so they must be visible without any page being
    // selected.
    for (const ButtonPlace& place : CommandButtons()) {
        QPushButton* button = Button(place.name);
        EXPECT_EQ(button->geometry(), place.place);
        EXPECT_EQ(button->text(), QString::fromUtf8(place.caption));
        EXPECT_TRUE(button->isVisible());
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), place.place.width());
    }
    // The file list view is made when it is first entered: nothing of it is seen before.
    const auto seen = [this](const char* name) {
        const QWidget* control = window_->findChild<QWidget*>(QString::fromLatin1(name));
        return control != nullptr && control->isVisible();
    };
    for (const ButtonPlace& place : FileListButtons()) EXPECT_FALSE(seen(place.name));
    EXPECT_FALSE(seen("fileList"));
    EXPECT_FALSE(seen("positionCounter"));
}

// A page's controls are made when it is first shown, and the file list view's when it is first
// entered; the fields of a page never shown are taken into what is saved, written and printed as
// if it had been shown.
TEST_F(MainWindowTest, PagesNeverShownAreTakenAsIfShown) {
    // full.ini supplies a record with every item set. gprsOff differs only in GprsActive, so the
    // comparison also covers the disabled-GPRS case.
    config::T_GK_OKM_Command full;
    config::TLexPipe lexer;
    config::ReadConfiguration(lexer, test::ReadFixture("full.ini"), full);
    config::T_GK_OKM_Command gprsOff = full;
    gprsOff.At(Item::GprsActive).Value[0] = 0;
    for (const auto& record : {full, gprsOff}) {
        const std::string file = dir_ / "start.ini";
        WriteFile(file, config::WriteText(record));
        std::string taken[2];
        // For each record, the window is started twice: once with no page shown, once with all
        // pages shown. The written texts must then be identical.
        for (const bool showEveryPage : {false, true}) {
            ModalAnswers answers({});
            MainWindow& window = Start({QString::fromStdString(file)});
            // Right after startup, no page's controls and nothing of the file list view have been
            // made yet.
            EXPECT_EQ(window.findChild<QWidget*>("identifierField"), nullptr);
            EXPECT_EQ(window.findChild<QWidget*>("gprsActivityBox"), nullptr);
            EXPECT_EQ(window.findChild<QWidget*>("fileList"), nullptr);
            if (showEveryPage) test::ShowEveryPage(window);
            // Taking the configuration must succeed with no question asked, even though most pages
            // have no widgets.
            ASSERT_TRUE(window.TakeConfigurationFromWindow());
            EXPECT_TRUE(answers.seen().empty());
            taken[showEveryPage ? 1 : 0] = config::WriteText(window.Record());
        }
        EXPECT_EQ(taken[0], taken[1]);
        EXPECT_NE(taken[0].find("gi-0123456789AB"), std::string::npos);
        EXPECT_NE(taken[0].find("gs3-172,016,000,003.00443"), std::string::npos);
        // The leading newline anchors the match to the start of a line, so "sm-" inside another
        // item cannot match.
        const char* gprs = record.At(Item::GprsActive).Value[0] != 0 ? "\nsm-1" : "\nsm-0";
        EXPECT_NE(taken[0].find(gprs), std::string::npos);
    }
}

// A problem in a field of a page never shown shows that page and puts the focus into the field.
TEST_F(MainWindowTest, ValidationLeadsIntoAPageNeverShown) {
    MainWindow& window = Start();
    // Fields() is changed directly, without a widget. The key is set so that the missing-key check
    // does not answer first.
    window.Fields().SetText({FieldKind::ConfigurationKey}, "KEY");
    window.Fields().SetText({FieldKind::NoAnswerCount}, "00");
    // The Protocol page has never been shown, so its field does not exist until validation leads
    // there.
    ASSERT_EQ(window.findChild<QWidget*>("noAnswerCountField"), nullptr);
    ModalAnswers answers({ModalAnswers::Press("continueButton")});
    Button("saveButton")->click();
    ASSERT_EQ(answers.seen().size(), 1u);
    // Pressing continue leads to the field that failed: its page becomes current and is created,
    // and the typed "00" is kept rather than replaced.
    EXPECT_EQ(window.CurrentPage(), Page::Protocol);
    EXPECT_EQ(FocusName(), "noAnswerCountField");
    EXPECT_EQ(Field("noAnswerCountField")->Bytes(), "00");
    EXPECT_TRUE(Field("noAnswerCountField")->isVisible());
}

TEST_F(MainWindowTest, TabRunsThroughThePageIntoTheCommandButtons) {
    Start();
    const std::vector<std::string> commands{"openButton",  "saveButton",  "toDeviceButton",
                                            "printButton", "resetButton", "settingsButton",
                                            "exitButton"};
    for (const PageLayout& page : Pages()) {
        window_->SelectPage(page.page);
        std::vector<std::string> expected;
        // The expected order is the page's check box, then each group's fields in layout order
        // followed by that group's button, then the seven command buttons.
        if (page.checkBox) expected.push_back(page.checkBox->name);
        for (const GroupLayout& group : page.groups) {
            for (const FieldPlace& place : group.fields) {
                expected.push_back(FieldObjectName(place.field).toStdString());
            }
            if (group.button) expected.push_back(group.button->name);
        }
        expected.insert(expected.end(), commands.begin(), commands.end());
        // Focus is placed on the page's first control, and each Tab press is recorded.
        window_->findChild<QWidget*>(QString::fromStdString(expected.front()))->setFocus();
        std::vector<std::string> visited{FocusName()};
        // The loop stops after as many presses as expected names, so a wrong order shows up as a
        // mismatch rather than a loop that never ends.
        while (visited.size() < expected.size()) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited.push_back(FocusName());
        }
        EXPECT_EQ(visited, expected);
    }
}

TEST_F(MainWindowTest, GprsBoxEnablesThePageAndSetsTheRecord) {
    MainWindow& window = Start();
    window.SelectPage(Page::Gprs);
    auto* box = window.findChild<QCheckBox*>("gprsActivityBox");
    // The box starts checked by default, so this one click at a fixed point inside it unchecks it.
    // The record follows at once, with no page change needed.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(10, 11));
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(window.Record().At(Item::GprsActive).Value[0], 0);
    EXPECT_FALSE(Field("apnField2")->isEnabled());
    EXPECT_FALSE(Field("serverPortField3")->isEnabled());
    // The box itself stays enabled while the rest of the page is disabled, so it can be checked
    // again.
    EXPECT_TRUE(box->isEnabled());

    // Edits while the box is off are not stored; checking it and leaving the page stores them.
    Type("apnField1", "internet");
    window.SelectPage(Page::General);
    EXPECT_EQ(window.Record().At(Item::Apn, 1).Text[0], "");
    window.SelectPage(Page::Gprs);
    Type("apnField1", "internet");
    // Checking the box again stores 1 at once. The APN typed just before is stored only when the
    // page is left.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(10, 11));
    EXPECT_EQ(window.Record().At(Item::GprsActive).Value[0], 1);
    EXPECT_TRUE(Field("apnField2")->isEnabled());
    window.SelectPage(Page::General);
    EXPECT_EQ(window.Record().At(Item::Apn, 1).Text[0], "internet");

    // Setting the record directly: any nonzero value shows the box checked, and a comma in the APN
    // shows as a dot once the page is filled again.
    window.Record().At(Item::GprsActive).Value[0] = 2;
    window.Record().At(Item::Apn, 1).Text[0] = "x,y";
    window.SelectPage(Page::Gprs);  // showing the page fills it
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(Text("apnField1"), "x.y");
}

TEST_F(MainWindowTest, AServerPastedWithItsPortFillsAddressAndPort) {
    MainWindow& window = Start();
    ClickPage(Page::Gprs);
    QTest::mouseClick(Field("serverAddressField1"), Qt::LeftButton);
    PasteHere("10.20.30.40:5000");
    QTest::mouseClick(Field("serverPortField2"), Qt::LeftButton);
    // Pasted into a port field, the same form still fills the address beside it. The surrounding
    // space and newline are dropped.
    PasteHere(" 1.2.3.4:80\n");
    QTest::mouseClick(Field("serverPortField3"), Qt::LeftButton);
    PasteHere("8080");  // a port alone stays a port
    EXPECT_EQ(Text("serverAddressField1"), "010.020.030.040");
    EXPECT_EQ(Text("serverPortField1"), "05000");
    EXPECT_EQ(Text("serverAddressField2"), "001.002.003.004");
    EXPECT_EQ(Text("serverPortField2"), "00080");
    EXPECT_EQ(Text("serverPortField3"), "08080");
    // Leaving the page stores the fields: slot 1 keeps the address text in Text[0] and the port
    // number in Value[1].
    ClickPage(Page::General);
    EXPECT_EQ(window.Record().At(Item::Server, 1).Text[0], "010.020.030.040");
    EXPECT_EQ(window.Record().At(Item::Server, 1).Value[1], 5000);
    EXPECT_EQ(window.Record().At(Item::Server, 2).Value[1], 80);
}

TEST_F(MainWindowTest, APasteOverASelectionKeepsNothingOfIt) {
    Start();
    // The phone field gets a long number first, so the later paste must replace all of it and not
    // append to it.
    Type("configurationKeyField", "Key1");
    Type("phoneField1", "+79990000000000");
    // Tab into the key field selects all of it.
    QTest::mouseClick(Field("smsPasswordField"), Qt::LeftButton);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(FocusName(), "configurationKeyField");
    // The '$' is dropped and nothing of the selected "Key1" remains, leaving "xy".
    PasteHere("x$y");
    EXPECT_EQ(Text("configurationKeyField"), "xy");
    QTest::mouseClick(Field("phoneField1"), Qt::LeftButton);
    QTest::keyClick(Field("phoneField1"), Qt::Key_A, Qt::ControlModifier);
    // With everything selected by Ctrl+A, the spaces, brackets and dashes are dropped, leaving
    // "+79001234567".
    PasteHere("+7 (900) 123-45-67");
    EXPECT_EQ(Text("phoneField1"), "+79001234567");
}

TEST_F(MainWindowTest, AValueSetByAssistiveTechnologyOnAHiddenPageIsKept) {
    MainWindow& window = Start();
    // The GPRS page is shown and left again, so its fields exist but are hidden when accessibility
    // sets their values.
    ClickPage(Page::Gprs);
    ClickPage(Page::General);
    QAccessibleInterface* address =
        QAccessible::queryAccessibleInterface(Field("serverAddressField1"));
    ASSERT_NE(address, nullptr);
    address->setText(QAccessible::Value, "10.0.0.1");
    QAccessibleInterface* login = QAccessible::queryAccessibleInterface(Field("loginField1"));
    // The tab character is dropped on insertion, and the result reaches the record without the
    // page being visible.
    login->editableTextInterface()->insertText(0, "us\ter");
    ClickPage(Page::Gprs);  // showing the page fills it from the record
    EXPECT_EQ(Text("serverAddressField1"), "010.000.000.001");
    EXPECT_EQ(Text("loginField1"), "user");
    EXPECT_EQ(window.Record().At(Item::Login, 1).Text[0], "user");
}

TEST_F(MainWindowTest, FocusTurnsControlsYellowAndBack) {
    Start();
    const QColor yellow(255, 255, 0);
    toolkit::MaskedEdit* first = Field("smsPasswordField");
    QPushButton* save = Button("saveButton");
    first->setFocus();
    // A focused control turns pure yellow, whether it is a masked edit or a push button.
    EXPECT_EQ(toolkit::BackgroundOf(*first), yellow);
    save->setFocus();
    EXPECT_EQ(toolkit::BackgroundOf(*save), yellow);
    // On losing focus, each control returns to its palette colour for its role: Base for an edit,
    // Button for a push button.
    EXPECT_EQ(toolkit::BackgroundOf(*first), QApplication::palette(first).color(QPalette::Base));
    first->setFocus();
    EXPECT_EQ(toolkit::BackgroundOf(*save), QApplication::palette(save).color(QPalette::Button));
}

// A validation flow: field texts typed, a command pressed, the windows answered.
struct FlowCase {
    // The test name, shown in gtest output through PrintTo and the name generator.
    const char* name;
    // Pairs of field object name and bytes, typed in order after the key field is set to "KEY".
    std::vector<std::pair<const char*, std::string>> typed;
    // The answers given, in order, to the modal windows that appear.
    std::vector<ModalAnswers::Action> answers;
    std::vector<std::string> errors;  // the error texts of the windows, in order
    Page page;                        // shown afterwards
    std::string focus;                // empty: the focus stays where it was
};

// gtest uses this overload to print a parameter, so failures name the case rather than dumping its
// bytes.
void PrintTo(const FlowCase& c, std::ostream* os) { *os << c.name; }

class ValidationFlow : public MainWindowTest, public testing::WithParamInterface<FlowCase> {};

TEST_P(ValidationFlow, LeadsToTheField) {
    const FlowCase& c = GetParam();
    MainWindow& window = Start();
    // The key is set first so the missing-key check passes. MissingKey then clears it again
    // through its own typed entry.
    Type("configurationKeyField", "KEY");
    for (const auto& [name, text] : c.typed) Type(name, text);
    ClickPage(Page::General);  // the command is pressed there; typing showed the fields' pages
    // Focus starts on the save button, so an empty expected focus means validation left it there.
    Button("saveButton")->setFocus();
    ModalAnswers answers(c.answers);
    Button("saveButton")->click();
    std::vector<std::string> errors;
    for (const auto& seen : answers.seen()) {
        // Only error windows count here. Their second text is the error message; the save dialog
        // has another title and is skipped.
        if (seen.title == "FormErrorMessage2") errors.push_back(seen.texts.at(1));
    }
    EXPECT_EQ(errors, c.errors);
    // A passed validation goes on to the save dialog, which is closed unanswered.
    EXPECT_EQ(answers.seen().size(), errors.size() + (c.focus.empty() ? 1 : 0));
    EXPECT_EQ(window.CurrentPage(), c.page);
    EXPECT_EQ(FocusName(), c.focus.empty() ? "saveButton" : c.focus);
}

// Shared by two cases: with the default answer, and with continue when a later field is also
// wrong.
const std::string kPeriod1Error =
    "Недопустимая величина периода отправки сообщений\nдежурного режима первого типа\n"
    "(без подтверждения пульта).";

// Each case is named after its name field, so the test names read as the table does.
INSTANTIATE_TEST_SUITE_P(
    Table, ValidationFlow,
    testing::Values(FlowCase{"NothingWrong", {}, {}, {}, Page::General, ""},
                    FlowCase{"DefaultTaken",
                             {{"periodField1", "005"}},
                             {ModalAnswers::Press("defaultButton")},
                             {kPeriod1Error},
                             Page::General,
                             ""},
                    FlowCase{"ContinueStopsAtTheFirstProblem",
                             {{"periodField1", "005"}, {"answerWaitField", "99"}},
                             {ModalAnswers::Press("continueButton")},
                             {kPeriod1Error},
                             Page::Protocol,
                             "periodField1"},
                    FlowCase{
                        "ClosingCountsAsContinue",
                        {{"noAnswerCountField", "00"}},
                        {ModalAnswers::Close()},
                        {"Недопустимая величина числа неответов\nна переданное сообщение, после "
                         "которого\nпроисходит снижение темпа повторов сообщения."},
                        Page::Protocol,
                        "noAnswerCountField"},
                    FlowCase{"BadServerAddress",
                             {{"serverAddressField1", "300.000.000.001"}},
                             {ModalAnswers::Press("continueButton")},
                             {"Недопустимый IP-адрес сервера для приема сообщений."},
                             Page::Gprs,
                             "serverAddressField1"},
                    FlowCase{"PortDefault",
                             {{"serverAddressField2", "010.000.000.000"}},
                             {ModalAnswers::Press("defaultButton")},
                             {"Недопустимый номер порта сервера\nдля приема сообщений."},
                             Page::General,
                             ""},
                    FlowCase{"BalanceWithoutCommand",
                             {{"balancePeriodField1", "12"}},
                             {ModalAnswers::Press("continueButton")},
                             {"Не заданы команды для выполнения контроля баланса"},
                             Page::General,
                             "balanceCodeField1"},
                    FlowCase{"BalancePeriodDefault",
                             {{"balancePeriodField2", "49"}, {"balanceCodeField2", "*100#"}},
                             {ModalAnswers::Press("defaultButton")},
                             {"Недопустимая величина периода проверки баланса"},
                             Page::General,
                             ""},
                    FlowCase{"MissingKey",
                             {{"configurationKeyField", ""}},
                             {ModalAnswers::Press("continueButton")},
                             {"Не задан ключ шифрования файла конфигурации"},
                             Page::General,
                             "configurationKeyField"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, TakenDefaultsGoIntoRecordAndField) {
    MainWindow& window = Start();
    Type("configurationKeyField", "KEY");
    // Three wrong values, each answered with its default: period 005 gets 30, the unbound port of
    // server 2 gets 10001, and balance period 49 gets 48.
    Type("periodField1", "005");
    Type("serverAddressField2", "010.000.000.000");
    Type("balancePeriodField2", "49");
    Type("balanceCodeField2", "*100#");
    ModalAnswers answers(
        std::vector<ModalAnswers::Action>(3, ModalAnswers::Press("defaultButton")));
    // Printing runs the same validation as saving. Each default taken goes into both the record
    // and the visible field.
    Button("printButton")->click();
    EXPECT_EQ(answers.seen().size(), 3u);
    EXPECT_EQ(window.Record().At(Item::DutyPeriods).Value[0], 30);
    EXPECT_EQ(Text("periodField1"), "030");
    EXPECT_EQ(window.Record().At(Item::Server, 2).Value[1], 10001);
    EXPECT_EQ(Text("serverPortField2"), "10001");
    EXPECT_EQ(window.Record().At(Item::Balance, 2).Value[1], 48);
    EXPECT_EQ(Text("balancePeriodField2"), "48");
}

TEST_F(MainWindowTest, ResetAsksAndRestoresTheDefaults) {
    const std::string file = dir_ / "full.ini";
    WriteFile(file,
              "gi-12ab\r\ngd-100.200\r\ngt-10.10\r\ngs1-192,168,001,010.00080\r\n"
              "!!-abcde\r\nga1-net\r\ncb1-*100#.12\r\nsm-0\r\n");
    MainWindow& window = Start({QString::fromStdString(file)});
    {
        // Refusing the reset keeps the values read from the file, such as the identifier 12ab.
        ModalAnswers answers({ModalAnswers::Press("refuseButton")});
        Button("resetButton")->click();
        ASSERT_EQ(answers.seen().size(), 1u);
        EXPECT_EQ(answers.seen()[0].texts,
                  (std::vector<std::string>{
                      "Вы хотите \"сбросить\" настройки в значение \"по-умолчанию\"?",
                      "(все введённые значения параметров будут потеряны)"}));
        EXPECT_EQ(Text("identifierField"), "12ab-0000-0000");
    }
    {
        // Closing the reset question counts as refusing it: the period stays 100. In validation
        // flows, by contrast, closing counts as continue.
        ModalAnswers answers({ModalAnswers::Close()});
        Button("resetButton")->click();
        EXPECT_EQ(Text("periodField1"), "100");
    }
    // Only continue resets everything to its default.
    ModalAnswers answers({ModalAnswers::Press("continueButton")});
    Button("resetButton")->click();
    EXPECT_EQ(Text("periodField1"), "030");
    EXPECT_EQ(Text("periodField2"), "090");
    EXPECT_EQ(Text("answerWaitField"), "05");
    EXPECT_EQ(Text("balancePeriodField1"), "00");
    EXPECT_EQ(Text("identifierField"), "0000-0000-0000");
    EXPECT_EQ(Text("keyRowField1"), "00-00-00-00-00-00-00-00");
    EXPECT_EQ(Text("smsPasswordField"), "00000");
    EXPECT_EQ(Text("serverAddressField1"), "000.000.000.000");
    // Port 1 was read from the file, so reset gives it the default 10001.
    EXPECT_EQ(Text("serverPortField1"), "10001");
    EXPECT_EQ(Text("serverPortField3"), "00000");  // never read: the slot is still unbound
    EXPECT_EQ(Text("apnField1"), "");
    EXPECT_EQ(Text("balanceCodeField1"), "");
    EXPECT_TRUE(test::PageControl<QCheckBox>(window, "gprsActivityBox")->isChecked());
    // Reset does not forget the file: the title still names it.
    EXPECT_EQ(window.windowTitle(), BaseTitle() + ":" + QString::fromStdString(file));
}

TEST_F(MainWindowTest, ResetBeforeAnyFileLeavesUnboundPortsAtZero) {
    Start();
    Type("periodField1", "100");
    // No file has been read, so every server slot is unbound. Reset therefore puts port 1 back to
    // zeros, not 10001.
    Type("serverPortField1", "00080");
    ModalAnswers answers({ModalAnswers::Press("continueButton")});
    Button("resetButton")->click();
    EXPECT_EQ(Text("periodField1"), "030");
    EXPECT_EQ(Text("periodField2"), "090");
    EXPECT_EQ(Text("noAnswerCountField"), "05");
    EXPECT_EQ(Text("serverPortField1"), "00000");
}

TEST_F(MainWindowTest, GenerationFillsTheKeyRowsWithFreshDigits) {
    MainWindow& window = Start();
    window.SelectPage(Page::Protocol);
    // Eight two-digit uppercase hex pairs joined by dashes.
    const std::regex form("([0-9A-F]{2}-){7}[0-9A-F]{2}");
    const char* const rows[] = {"keyRowField1", "keyRowField2", "keyRowField3", "keyRowField4"};
    auto clickAndRead = [&] {
        QTest::mouseClick(Button("generateButton"), Qt::LeftButton);
        std::vector<std::string> key;
        for (const char* row : rows) {
            key.push_back(Text(row));
            EXPECT_TRUE(std::regex_match(key.back(), form)) << key.back();
        }
        return key;
    };
    const std::vector<std::string> first = clickAndRead();
    const std::vector<std::string> second = clickAndRead();  // at once: no clock involved
    // Every row changes between two generations done at once.
    for (std::size_t k = 0; k < first.size(); ++k) EXPECT_NE(first[k], second[k]);
    // The four rows of one key are all distinct.
    EXPECT_EQ(std::set<std::string>(first.begin(), first.end()).size(), first.size());

    window.SelectPage(Page::General);
    // The record keeps the row without its dashes, as sixteen hex digits, in channel key slot 4.
    std::string stored = second.back();
    std::erase(stored, '-');
    EXPECT_EQ(window.Record().At(Item::ChannelKey, 4).Text[0], stored);
}

TEST_F(MainWindowTest, GenerationTakesTheGivenBytesAndKeepsTheKeyWhenThereAreNone) {
    MainWindow& window = Start();
    window.SelectPage(Page::Protocol);
    // Byte i becomes i*9, and the return of 0 means success. The four rows take 32 bytes, eight
    // per row.
    window.SetRandomSource([](std::span<unsigned char> out) {
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<unsigned char>(i * 9);
        return 0;
    });
    QTest::mouseClick(Button("generateButton"), Qt::LeftButton);
    // Row 1 holds bytes 0..7: 0, 9, 18, 27, 36, 45, 54, 63 give 00-09-12-1B-24-2D-36-3F. Row 4
    // holds bytes 24..31, which wrap past 255 in the unsigned char cast: 24*9=216 is D8, and
    // 29*9=261 becomes 5, shown as 05.
    EXPECT_EQ(Text("keyRowField1"), "00-09-12-1B-24-2D-36-3F");
    EXPECT_EQ(Text("keyRowField4"), "D8-E1-EA-F3-FC-05-0E-17");

    window.SetRandomSource([](std::span<unsigned char> out) {
        std::fill(out.begin(), out.end(), 0xFF);  // half filled when the system failed
        // A nonzero return, here ENOSYS, marks the source as failed, whatever bytes it wrote.
        return ENOSYS;
    });
    ModalAnswers answers({ModalAnswers::Press("continueButton")});
    QTest::mouseClick(Button("generateButton"), Qt::LeftButton);
    ASSERT_EQ(answers.seen().size(), 1u);
    const std::vector<std::string>& texts = answers.seen()[0].texts;
    // The failure is reported in a window whose texts include the no-random message.
    EXPECT_NE(std::find(texts.begin(), texts.end(), edit::NoRandomMessage().first), texts.end());
    // The filled bytes are not used after a failure: the key from the previous generation stays.
    EXPECT_EQ(Text("keyRowField1"), "00-09-12-1B-24-2D-36-3F");
    EXPECT_EQ(Text("keyRowField4"), "D8-E1-EA-F3-FC-05-0E-17");
}

TEST_F(MainWindowTest, ExitEndsWithoutAQuestion) {
    MainWindow& window = Start();
    Type("identifierField", "1234");
    ModalAnswers answers({});
    // Exit hides the window even with an unsaved edit, and asks nothing.
    Button("exitButton")->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(answers.seen().empty());
}

}  // namespace
}  // namespace tkx::ui
