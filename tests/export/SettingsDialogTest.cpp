/*
 * Checks the settings dialog Config_Form against a TParamWork record: what it shows from the
 * record, what saving writes back, what leaving without saving keeps, how the mask edits filter
 * typed characters and drive the example name, and how the folder browser fills the folder edit.
 * Each dialog run modally is driven by a ModalAnswers created before the call that opens it; its
 * answer works the controls by object name and then presses, escapes or closes. Typing goes
 * through key and input-method events, so the edits' own filters apply, which setText would
 * bypass.
 */
#include "export/SettingsDialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>

#include "support/ModalAnswers.h"
#include "support/TempDir.h"
#include "toolkit/FocusHighlight.h"

namespace tkx::exporting {
namespace {

using edit::MaskElement;
using edit::TParamWork;
using test::ModalAnswers;

// A missing name is recorded as a test failure, but null is still returned to the caller.
template <typename Widget = QWidget>
Widget* Find(const QWidget& dialog, const char* name) {
    auto* widget = dialog.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

std::string TextOf(const QWidget& dialog, const char* name) {
    return Find<QLineEdit>(dialog, name)->text().toStdString();
}

void SetText(const QWidget& dialog, const char* name, const char* utf8) {
    Find<QLineEdit>(dialog, name)->setText(QString::fromUtf8(utf8));
}

// Types the characters one by one, as the keyboard delivers them.
void Type(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}

// A record whose values all differ from the defaults; the second element, 7, is no known
// MaskElement, and maskMode is left at its default, which ShowsTheRecord expects as a checked box.
TParamWork Stored() {
    TParamWork settings;
    settings.programFolder = "/opt/tkx40/";
    settings.listMode = false;
    settings.saveFolder = "/srv/конфигурации";
    settings.preview = true;
    settings.prefix = "ПРЕ";
    settings.delimiter1 = "-";
    settings.delimiter2 = "+";
    settings.postfix = "X";
    settings.elements = {MaskElement::Postfix, static_cast<MaskElement>(7), MaskElement::Empty};
    return settings;
}

TEST(SettingsDialog, ShowsTheRecord) {
    const Config_Form dialog(nullptr, Stored());
    // The dialog has a fixed size.
    EXPECT_EQ(dialog.size(), QSize(754, 408));
    EXPECT_TRUE(Find<QRadioButton>(dialog, "ordinaryModeRadio")->isChecked());
    EXPECT_FALSE(Find<QRadioButton>(dialog, "listModeRadio")->isChecked());
    EXPECT_EQ(TextOf(dialog, "folderEdit"), "/srv/конфигурации");
    EXPECT_TRUE(Find<QCheckBox>(dialog, "previewBox")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>(dialog, "maskModeBox")->isChecked());
    EXPECT_EQ(TextOf(dialog, "prefixEdit"), "ПРЕ");
    EXPECT_EQ(TextOf(dialog, "delimiter1Edit"), "-");
    EXPECT_EQ(TextOf(dialog, "delimiter2Edit"), "+");
    EXPECT_EQ(TextOf(dialog, "postfixEdit"), "X");
    // An unknown kind shows the default of its place.
    for (const char* checked :
         {"element1PostfixRadio", "element2IdentifierRadio", "element3EmptyRadio"}) {
        EXPECT_TRUE(Find<QRadioButton>(dialog, checked)->isChecked()) << checked;
    }
    // Postfix "X", then delimiter1 "-", then the identifier shown for the unknown element, then
    // nothing for the empty third element, so delimiter2 "+" does not appear:
    // "X-AAAABBBBCCCC.ini".
    EXPECT_EQ(TextOf(dialog, "exampleEdit"), "X-AAAABBBBCCCC.ini");
}

TEST(SettingsDialog, SaveTakesEveryControl) {
    TParamWork settings = Stored();
    // The second element starts as Empty, so clicking the identifier choice later is a real
    // change.
    settings.elements[1] = MaskElement::Empty;
    ModalAnswers answers({[](QDialog& d) {
        Find<QRadioButton>(d, "listModeRadio")->click();
        SetText(d, "folderEdit", "/data");
        Find<QCheckBox>(d, "previewBox")->click();
        Find<QCheckBox>(d, "maskModeBox")->click();
        SetText(d, "prefixEdit", "P");
        SetText(d, "delimiter1Edit", "");
        SetText(d, "delimiter2Edit", "==");
        SetText(d, "postfixEdit", "Постфикс");
        Find<QRadioButton>(d, "element1PrefixRadio")->click();
        Find<QRadioButton>(d, "element3PostfixRadio")->click();
        Find<QRadioButton>(d, "element2IdentifierRadio")->click();
        ModalAnswers::Press("saveButton")(d);
    }});
    ASSERT_TRUE(RunSettingsDialog(nullptr, settings));

    TParamWork expected;
    expected.programFolder = "/opt/tkx40/";
    expected.listMode = true;
    // The folder is saved with a trailing separator added.
    expected.saveFolder = "/data/";
    expected.preview = false;
    // The mask box started checked, so one click turns mask mode off.
    expected.maskMode = false;
    expected.prefix = "P";
    expected.delimiter1 = "";
    expected.delimiter2 = "==";
    expected.postfix = "Постфикс";
    expected.elements = {MaskElement::Prefix, MaskElement::Identifier, MaskElement::Postfix};
    EXPECT_EQ(settings, expected);
}

TEST(SettingsDialog, FolderGetsItsTrailingSeparator) {
    const struct {
        const char* typed;
        const char* saved;
    } cases[] = {{"/data", "/data/"}, {"/data/", "/data/"}, {"", "/"}};
    for (const auto& c : cases) {
        const Config_Form dialog(nullptr, TParamWork{});
        SetText(dialog, "folderEdit", c.typed);
        // Settings() reads the controls as they stand, without any save.
        EXPECT_EQ(dialog.Settings().saveFolder, c.saved) << c.typed;
    }
}

TEST(SettingsDialog, LeavingWithoutSaveKeepsTheRecord) {
    for (const bool listMode : {false, true}) {
        for (const auto& leave :
             {ModalAnswers::Press("refuseButton"), ModalAnswers::Escape(), ModalAnswers::Close()}) {
            TParamWork settings = Stored();
            settings.listMode = listMode;
            const TParamWork before = settings;
            ModalAnswers answers({[&leave](QDialog& d) {
                SetText(d, "prefixEdit", "changed");
                Find<QRadioButton>(d, "element1EmptyRadio")->click();
                leave(d);
            }});
            EXPECT_FALSE(RunSettingsDialog(nullptr, settings));
            // The record must be unchanged even though the prefix and an element were edited in
            // the dialog.
            EXPECT_EQ(settings, before);
            ASSERT_EQ(answers.seen().size(), 1u);
            EXPECT_EQ(answers.seen().front().title, "Настройки программы");
            // The first focus goes to whichever mode choice the record has checked.
            EXPECT_EQ(answers.seen().front().focused,
                      listMode ? "listModeRadio" : "ordinaryModeRadio");
        }
    }
}

TEST(SettingsDialog, MaskEditsRefuseCharactersOfNoFileName) {
    const struct {
        const char* typed;
        const char* result;
    } cases[] = {
        {":", "TKX40G"},  {"\\", "TKX40G"},         {"/*?\"<>|", "TKX40G"},
        {"Ж", "TKX40GЖ"}, {"a.b c", "TKX40Ga.b c"},
    };
    for (const auto& c : cases) {
        const Config_Form dialog(nullptr, TParamWork{});
        auto* prefix = Find<QLineEdit>(dialog, "prefixEdit");
        // The cursor goes to the end so the typed characters are appended.
        prefix->setCursorPosition(static_cast<int>(prefix->text().size()));
        Type(prefix, QString::fromUtf8(c.typed));
        EXPECT_EQ(prefix->text().toStdString(), c.result) << c.typed;
    }
    // Characters composed by an input method are typed characters too.
    const Config_Form dialog(nullptr, TParamWork{});
    auto* postfix = Find<QLineEdit>(dialog, "postfixEdit");
    // Text committed by an input method is filtered the same way, so ":" and "|" are dropped from
    // "a:Ж|".
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("a:Ж|"));
    QApplication::sendEvent(postfix, &composed);
    EXPECT_EQ(postfix->text().toStdString(), "aЖ");
}

TEST(SettingsDialog, ExampleFollowsTheControls) {
    const Config_Form dialog(nullptr, TParamWork{});
    // With the defaults: prefix "TKX40G", "_", the identifier, and no postfix, so delimiter2 is
    // left out too. After typing, the postfix is "ABC" and delimiter2 becomes "_-", giving
    // "TKX40G_AAAABBBBCCCC_-ABC.ini".
    EXPECT_EQ(TextOf(dialog, "exampleEdit"), "TKX40G_AAAABBBBCCCC.ini");
    Type(Find(dialog, "postfixEdit"), QStringLiteral("ABC"));
    Type(Find(dialog, "delimiter2Edit"), QStringLiteral("-"));
    EXPECT_EQ(TextOf(dialog, "exampleEdit"), "TKX40G_AAAABBBBCCCC_-ABC.ini");
    for (const char* empty : {"element1EmptyRadio", "element2EmptyRadio", "element3EmptyRadio"}) {
        Find<QRadioButton>(dialog, empty)->click();
    }
    // With every element empty, only the extension is left.
    EXPECT_EQ(TextOf(dialog, "exampleEdit"), ".ini");

    auto* example = Find<QLineEdit>(dialog, "exampleEdit");
    // The example edit refuses typing, so its text stays as computed.
    Type(example, QStringLiteral("x"));
    EXPECT_EQ(example->text().toStdString(), ".ini");
}

TEST(SettingsDialog, MaskControlsFollowTheMaskModeAsShown) {
    for (const bool maskMode : {false, true}) {
        TParamWork settings;
        settings.maskMode = maskMode;
        const Config_Form dialog(nullptr, settings);
        for (const char* name : {"prefixLabel", "prefixEdit", "delimiter2Edit", "element1Group",
                                 "element3PostfixRadio", "exampleLabel", "exampleEdit"}) {
            // The mask controls are enabled only when mask mode is on; the folder controls are
            // enabled either way.
            EXPECT_EQ(Find(dialog, name)->isEnabled(), maskMode) << name;
        }
        for (const char* name : {"folderLabel", "folderEdit", "browseButton", "maskModeBox"}) {
            EXPECT_TRUE(Find(dialog, name)->isEnabled()) << name;
        }
    }
}

// The colour painted at the control's right end, where no text or mark stands.
QColor Painted(QWidget* control) {
    // Grabs the control as painted and reads the pixel 2 from its right edge at half height.
    return control->grab().toImage().pixelColor(control->width() - 2, control->height() / 2);
}

TEST(SettingsDialog, FocusedControlIsPaintedYellow) {
    Config_Form dialog(nullptr, TParamWork{});
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QWidget* mode = Find(dialog, "listModeRadio");
    QWidget* preview = Find(dialog, "previewBox");
    // On show, the list mode choice holds the first focus.
    ASSERT_TRUE(mode->hasFocus());
    EXPECT_EQ(Painted(mode), toolkit::kFocusColour);
    preview->setFocus();
    EXPECT_EQ(Painted(preview), toolkit::kFocusColour);
    // After the focus leaves, the choice goes back to the palette's button colour.
    EXPECT_EQ(Painted(mode), QApplication::palette(mode).color(QPalette::Button));
}

TEST(SettingsDialog, FolderBrowserStartsAtTheEditAndFillsIt) {
    const test::TempDir temp;
    std::filesystem::create_directory(temp / "start");
    std::filesystem::create_directory(temp / "chosen");
    const QString start = QString::fromStdString(temp / "start");
    const QString chosen = QString::fromStdString(temp / "chosen");

    for (const bool confirm : {true, false}) {
        const Config_Form dialog(nullptr, TParamWork{});
        SetText(dialog, "folderEdit", (temp / "start").c_str());
        QString startedAt;
        ModalAnswers answers({[&](QDialog& d) {
            auto& browser = dynamic_cast<QFileDialog&>(d);
            startedAt = browser.directory().absolutePath();
            browser.setDirectory(chosen);
            // Accepts or rejects the browser directly, as its own buttons would.
            confirm ? d.accept() : d.reject();  // as its own buttons do
        }});
        Find<QPushButton>(dialog, "browseButton")->click();
        ASSERT_EQ(answers.seen().size(), 1u);
        EXPECT_EQ(answers.seen().front().title, "Выбор папки сохранения конфигураций");
        EXPECT_EQ(startedAt, start);
        // Accepting writes the chosen folder with a trailing "/"; rejecting leaves the starting
        // folder in the edit.
        EXPECT_EQ(TextOf(dialog, "folderEdit"), confirm ? temp / "chosen/" : temp / "start");
    }
}

}  // namespace
}  // namespace tkx::exporting
