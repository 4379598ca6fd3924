// What a person sees and hears of the main window, the message windows and the key dialog: texts
// seen whole, colons lined up, group captions on their frames, the focused button flat yellow,
// Enter pressing a focused button, readable colours under a dark palette, and the names a screen
// reader gives the controls.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "support/ModalAnswers.h"
#include "support/SeenLook.h"
#include "support/TempDir.h"
#include "support/WindowPages.h"
#include "toolkit/Contrast.h"
#include "toolkit/FocusHighlight.h"
#include "toolkit/Fonts.h"
#include "toolkit/MaskedEdit.h"
#include "ui/KeyDialog.h"
#include "ui/MainWindow.h"
#include "ui/MainWindowLayout.h"
#include "ui/MessageWindows.h"

namespace tkx::ui {
namespace {

using test::DarkPalette;
using test::ExpectCaptionOnFrame;
using test::ExpectFlat;
using test::ExpectReadable;
using test::ModalAnswers;
using test::NameOf;

class WindowLook : public testing::Test {
protected:
    MainWindow& Start() {
        const auto old = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
        window_ = std::make_unique<MainWindow>();
        window_->Settings().saveFolder = dir_.path() + "/";
        window_->show();
        std::filesystem::current_path(old);
        window_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        window_->Settings().saveFolder = dir_.path() + "/";  // the start-up read its own
        return *window_;
    }
    QPushButton* Button(const char* name) {
        return window_->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // The label of this caption at this place on the window's pages.
    QLabel* Label(const LabelPlace& place) {
        for (QLabel* label : window_->findChildren<QLabel*>()) {
            if (label->text() == QString::fromUtf8(place.caption) &&
                label->pos() == QPoint(place.x, place.y)) {
                return label;
            }
        }
        return nullptr;
    }

    test::TempDir dir_;
    std::unique_ptr<MainWindow> window_;
};

TEST_F(WindowLook, PositionCounterShowsItsWidestTextWhole) {
    Start();
    QTest::keyClick(Button("openButton"), Qt::Key_Return);
    const QLabel* counter = window_->findChild<QLabel*>("positionCounter");
    EXPECT_EQ(counter->geometry(), QRect(296, 368, 177, 33));
    const QFontMetrics metrics(counter->font());
    const QString widest = QStringLiteral("9999 из 9999");
    EXPECT_LE(metrics.horizontalAdvance(widest), counter->width());
    EXPECT_LT(metrics.boundingRect(widest).right(), counter->width());  // the ink too
    EXPECT_LE(metrics.height(), counter->height());
}

// The colon's x as the font places it: the label's x and the advance of the caption before it.
int ColonAt(const QLabel& label) {
    const QString caption = label.text();
    return label.x() +
           QFontMetrics(label.font()).horizontalAdvance(caption.left(caption.lastIndexOf(':')));
}

// Where the ink of the label's closing colon ends, in the window: the rightmost column of the
// label's place in the grabbed window that holds ink (a pixel far from the background).
int ColonInkRight(QWidget& window, const QLabel& label) {
    const QRect place(label.mapTo(&window, QPoint(0, 0)), label.size());
    const QImage image = window.grab(place).toImage();
    const QColor background = test::LookAtText(image).background;
    const auto isInk = [&](QColor pixel) {
        return std::abs(pixel.red() - background.red()) +
                   std::abs(pixel.green() - background.green()) +
                   std::abs(pixel.blue() - background.blue()) >
               240;
    };
    for (int x = image.width() - 1; x >= 0; --x) {
        for (int y = 0; y < image.height(); ++y) {
            if (isInk(QColor(image.pixel(x, y)))) return place.x() + x;
        }
    }
    return -1;
}

// The labels' colons line up down each page, across its group boxes: by the font's advances, and
// by the ink seen on the page, within 3 pixels.
TEST_F(WindowLook, LabelColonsLineUpInBoldArial) {
    Start();
    // The colons line up at a size near the one the labels' height gives, not at one so small
    // that the captions are hard to read (where glyphs were moved to whole pixels, only 11 of 20
    // pixels lined them up).
    const int fullSize =
        toolkit::FontByHeight(toolkit::kArial, kLabelHeight, toolkit::Bold).pixelSize();
    auto* pages = window_->findChild<QTabWidget*>("pageControl");
    QTabBar* tabs = pages->tabBar();
    int columns = 0;
    for (int index = 0; index < static_cast<int>(Pages().size()); ++index) {
        const PageLayout& page = Pages()[static_cast<std::size_t>(index)];
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
        ASSERT_EQ(pages->currentIndex(), index);
        std::map<int, std::vector<int>> advances;
        std::map<int, std::vector<int>> inks;
        for (const GroupLayout& group : page.groups) {
            for (const LabelPlace& place : group.labels) {
                const QLabel* label = Label(place);
                ASSERT_NE(label, nullptr) << place.caption;
                EXPECT_EQ(QFontInfo(label->font()).family(), QStringLiteral("Liberation Sans"));
                EXPECT_TRUE(label->font().bold());
                EXPECT_GE(label->font().pixelSize(), fullSize * 4 / 5) << place.caption;
                EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
                    << place.caption;
                EXPECT_LT(label->fontMetrics().boundingRect(label->text()).right(), label->width())
                    << place.caption;
                if (place.colonGroup == 0) continue;
                advances[place.colonGroup].push_back(group.place.x() + ColonAt(*label));
                inks[place.colonGroup].push_back(ColonInkRight(*window_, *label));
            }
        }
        for (const auto* colons : {&advances, &inks}) {
            for (const auto& [number, xs] : *colons) {
                const auto [lowest, highest] = std::minmax_element(xs.begin(), xs.end());
                EXPECT_LE(*highest - *lowest, 3) << page.tab << ": " << testing::PrintToString(xs);
            }
        }
        columns += static_cast<int>(inks.size());
    }
    EXPECT_EQ(columns, 3);  // "Общие"; identification and exchange of "Протокол связи"
}

TEST_F(WindowLook, GroupCaptionsSitOnTheirFrames) {
    Start();
    for (const PageLayout& page : Pages()) {
        window_->SelectPage(page.page);
        for (QGroupBox* box : window_->findChildren<QGroupBox*>()) {
            if (box->isVisible()) ExpectCaptionOnFrame(*box);
        }
    }
}

TEST_F(WindowLook, FocusedButtonsAreFlatYellow) {
    Start();
    QPushButton* save = Button("saveButton");
    Button("openButton")->setFocus();
    QTest::keyClick(Button("openButton"), Qt::Key_Tab);
    ASSERT_TRUE(save->hasFocus());
    ExpectFlat(*save, toolkit::kFocusColour);
    ModalAnswers answers({[](QDialog& d) {
        ExpectFlat(*d.findChild<QPushButton*>("refuseButton"), toolkit::kFocusColour);
        d.reject();
    }});
    Button("resetButton")->click();
    EXPECT_EQ(answers.seen().size(), 1u);
}

// Presses Enter (or the keypad's Enter) on the button of the window, after giving it the focus.
ModalAnswers::Action EnterOn(const char* name, bool keypad = false) {
    return [name, keypad](QDialog& d) {
        auto* button = d.findChild<QPushButton*>(QString::fromLatin1(name));
        button->setFocus();
        QTest::keyClick(button, keypad ? Qt::Key_Enter : Qt::Key_Return,
                        keypad ? Qt::KeypadModifier : Qt::NoModifier);
    };
}

TEST_F(WindowLook, EnterPressesTheFocusedButtonEverywhere) {
    Start();
    {
        ModalAnswers answers({EnterOn("refuseButton")});
        QPushButton* reset = Button("resetButton");
        reset->setFocus();
        QTest::keyClick(reset, Qt::Key_Return);
        ASSERT_EQ(answers.seen().size(), 1u);
        EXPECT_EQ(answers.seen()[0].title, "OkMessage");
    }
    {
        ModalAnswers answers({EnterOn("continueButton", true)});
        QTest::keyClick(Button("resetButton"), Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(answers.seen().size(), 1u);
    }
    // The file list view's buttons.
    QTest::keyClick(Button("openButton"), Qt::Key_Return);
    const QTreeWidget* list = window_->findChild<QTreeWidget*>("fileList");
    ASSERT_TRUE(list->isVisible());
    QPushButton* cancel = Button("cancelListButton");
    cancel->setFocus();
    QTest::keyClick(cancel, Qt::Key_Return);
    EXPECT_FALSE(list->isVisible());

    // The message windows and the key dialog.
    for (const auto& [button, result] : std::vector<std::pair<const char*, int>>{
             {"continueButton", kContinue}, {"defaultButton", kTakeDefault}}) {
        ModalAnswers answers({EnterOn(button)});
        EXPECT_EQ(ShowErrorWindow(window_.get(), "e", "r", false), result);
    }
    std::string last;
    DialogSetKeyConfig dialog(window_.get(), last);
    ModalAnswers answers({EnterOn("refuseButton", true)});
    EXPECT_EQ(dialog.Ask(), kKeyRefused);
}

// While more than 15 files are read the counter is red, then navy: on the window's own colour
// wherever that pair reaches the ratio its large bold text needs (3:1), else on a background moved
// until it does. Red on the light palette's grey is such a pair; navy on a dark window is not.
TEST_F(WindowLook, CounterStandsOnTheWindowsColourWhereItReads) {
    for (int i = 0; i < 20; ++i) {
        std::ofstream(dir_ / ("f" + std::to_string(i) + ".ini")) << "gi-" << i << "\r\n";
    }
    for (const bool darkDesktop : {false, true}) {
        SCOPED_TRACE(darkDesktop ? "dark palette" : "light palette");
        std::optional<DarkPalette> dark;
        if (darkDesktop) dark.emplace();
        Start();
        const QColor window = window_->palette().color(QPalette::Window);
        QTest::mouseClick(Button("openButton"), Qt::LeftButton);  // the list is made when opened
        QLabel* counter = window_->findChild<QLabel*>("positionCounter");
        ASSERT_NE(counter, nullptr);
        ASSERT_TRUE(counter->isVisible());
        EXPECT_GE(toolkit::NeededContrast(counter->font()), toolkit::kReadableLarge);
        EXPECT_LT(toolkit::NeededContrast(counter->font()), toolkit::kReadable);
        for (const QColor text : {QColor(255, 0, 0), QColor(0, 0, 128)}) {
            SCOPED_TRACE(text.name().toStdString());
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return counter->palette().color(QPalette::WindowText) == text; }));
            const test::SeenText seen =
                test::LookAtText(window_->grab(counter->geometry()).toImage());
            // The ink's core is the text's colour (the edges of the glyphs blend).
            EXPECT_LE(std::abs(seen.ink.red() - text.red()) +
                          std::abs(seen.ink.green() - text.green()) +
                          std::abs(seen.ink.blue() - text.blue()),
                      24)
                << seen.ink.name().toStdString();
            EXPECT_GE(toolkit::Contrast(text, seen.background), toolkit::kReadableLarge);
            if (toolkit::Contrast(text, window) >= toolkit::kReadableLarge) {
                EXPECT_EQ(seen.background, window);
            }
        }
        EXPECT_EQ(
            test::LookAtText(window_->grab(counter->geometry()).toImage()).background != window,
            darkDesktop);
        window_.reset();
    }
}

// Once all is read the counter's navy reads on the window, and the box is the window's colour.
TEST_F(WindowLook, CounterBoxIsTheWindowsOnceAllIsRead) {
    Start();
    QTest::keyClick(Button("openButton"), Qt::Key_Return);
    const QLabel* counter = window_->findChild<QLabel*>("positionCounter");
    QTest::qWait(120);  // the identifier timer finds nothing left to read
    EXPECT_EQ(counter->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    EXPECT_EQ(counter->palette().color(QPalette::Window),
              window_->palette().color(QPalette::Window));
    ExpectReadable(*counter, QPalette::WindowText, QPalette::Window);
}

TEST_F(WindowLook, TextsStayReadableUnderADarkPalette) {
    const DarkPalette dark;
    Start();
    auto* field = window_->findChild<toolkit::MaskedEdit*>("smsPasswordField");
    field->setFocus();
    EXPECT_EQ(toolkit::BackgroundOf(*field), toolkit::kFocusColour);
    ExpectReadable(*field, QPalette::Text, QPalette::Base);
    QPushButton* save = Button("saveButton");
    save->setFocus();
    ExpectReadable(*field, QPalette::Text, QPalette::Base);
    ExpectReadable(*save, QPalette::ButtonText, QPalette::Button);

    QTest::keyClick(Button("openButton"), Qt::Key_Return);
    auto* list = window_->findChild<QTreeWidget*>("fileList");
    const QLabel* counter = window_->findChild<QLabel*>("positionCounter");
    ExpectReadable(*list, QPalette::Text, QPalette::Base);
    // Large bold text: 3:1 is enough.
    const double large = toolkit::kReadableLarge;
    ExpectReadable(*counter, QPalette::WindowText, QPalette::Window, large);  // red: reading
    EXPECT_TRUE(counter->autoFillBackground());
    QTest::qWait(120);  // the identifier timer finds nothing left to read
    EXPECT_EQ(counter->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    ExpectReadable(*counter, QPalette::WindowText, QPalette::Window, large);
    Button("cancelListButton")->setFocus();
    ExpectReadable(*list, QPalette::Text, QPalette::Base);

    EErrorMessage_Form error(window_.get());
    error.ShowError("e", "r", false);
    for (const QLabel* label : error.findChildren<QLabel*>()) {
        ExpectReadable(*label, QPalette::WindowText, QPalette::Window);
    }
    OkMessage_Form notice(window_.get());
    notice.ShowNotice("first", "second");
    for (const QLabel* label : notice.findChildren<QLabel*>()) {
        ExpectReadable(*label, QPalette::WindowText, QPalette::Window);
    }
}

// With GPRS off under a dark palette, every label and field of the page reads at 3:1 at least,
// in one grey for the labels and one for the fields: also the fields that had the focus before.
TEST_F(WindowLook, DisabledTextsReadInOneGreyUnderADarkPalette) {
    const DarkPalette dark;
    Start();
    auto* pages = window_->findChild<QTabWidget*>("pageControl");
    QTabBar* tabs = pages->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
    ASSERT_EQ(pages->currentIndex(), 2);
    for (const char* name : {"apnField1", "loginField2"}) {
        auto* field = window_->findChild<toolkit::MaskedEdit*>(name);
        QTest::mouseClick(field, Qt::LeftButton);
        ASSERT_TRUE(field->hasFocus()) << name;
        QTest::keyClicks(field, "ab");
    }
    auto* box = window_->findChild<QCheckBox*>("gprsActivityBox");
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(10, box->height() / 2));
    ASSERT_FALSE(box->isChecked());

    std::set<QRgb> labelInks;
    std::set<QRgb> fieldInks;
    int fields = 0;
    for (QLabel* label : pages->currentWidget()->findChildren<QLabel*>()) {
        ASSERT_FALSE(label->isEnabled());
        const test::SeenText seen = test::LookAtText(label->grab().toImage());
        EXPECT_GE(toolkit::Contrast(seen.ink, seen.background), toolkit::kReadableDisabled)
            << label->text().toStdString();
        labelInks.insert(seen.ink.rgb());
    }
    for (auto* field : pages->currentWidget()->findChildren<toolkit::MaskedEdit*>()) {
        ASSERT_FALSE(field->isEnabled());
        if (field->text().trimmed().isEmpty()) continue;
        ++fields;
        const QRect inside = field->rect().adjusted(4, 4, -4, -4);  // within the frame
        const test::SeenText seen = test::LookAtText(field->grab(inside).toImage());
        EXPECT_GE(toolkit::Contrast(seen.ink, seen.background), toolkit::kReadableDisabled)
            << field->objectName().toStdString();
        fieldInks.insert(seen.ink.rgb());
    }
    EXPECT_GE(fields, 8);  // the two typed into and the servers' addresses and ports at least
    EXPECT_EQ(labelInks.size(), 1u);
    EXPECT_EQ(fieldInks.size(), 1u);
}

TEST_F(WindowLook, ScreenReadersHearEachFieldByItsLabel) {
    Start();
    test::ShowEveryPage(*window_);
    QTest::keyClick(Button("openButton"), Qt::Key_Return);  // the file list view's buttons too
    QTest::keyClick(Button("cancelListButton"), Qt::Key_Return);
    std::set<QString> names;
    int fields = 0;
    for (const PageLayout& page : Pages()) {
        for (const GroupLayout& group : page.groups) {
            for (const FieldPlace& place : group.fields) {
                ++fields;
                QWidget* field = window_->findChild<QWidget*>(FieldObjectName(place.field));
                const QString name = NameOf(field);
                EXPECT_FALSE(name.isEmpty()) << field->objectName().toStdString();
                names.insert(name);
                if (place.name != nullptr) continue;
                // The label a person sees on the field's row, nearest to its left.
                const QLabel* seen = nullptr;
                for (const QLabel* label : field->parentWidget()->findChildren<QLabel*>()) {
                    if (std::abs(label->y() - field->y()) <= field->height() / 2 &&
                        label->x() < field->x() && (seen == nullptr || label->x() > seen->x())) {
                        seen = label;
                    }
                }
                ASSERT_NE(seen, nullptr) << field->objectName().toStdString();
                EXPECT_EQ(name, seen->text().simplified().chopped(1).trimmed());
            }
        }
    }
    EXPECT_EQ(names.size(), static_cast<std::size_t>(fields));  // no two alike
    EXPECT_EQ(NameOf(window_->findChild<QWidget*>("smsPasswordField")),
              QStringLiteral("Пароль доступа по SMS (5 символов)"));
    EXPECT_EQ(NameOf(window_->findChild<QWidget*>("answerWaitField")),
              QStringLiteral("Ожидание ответа на переданное сообщение"));
    for (QPushButton* button : window_->findChildren<QPushButton*>()) {
        EXPECT_EQ(NameOf(button), button->text());
    }
    EXPECT_EQ(NameOf(window_->findChild<QCheckBox*>("gprsActivityBox")),
              QStringLiteral("Активность GPRS"));

    std::string last;
    DialogSetKeyConfig dialog(window_.get(), last);
    EXPECT_EQ(NameOf(dialog.findChild<QWidget*>("keyField")), QStringLiteral("Новый/текущий ключ"));
}

TEST_F(WindowLook, KeyDialogCaptionsAreWhole) {
    std::string last;
    DialogSetKeyConfig dialog(nullptr, last);
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
            << label->text().toStdString();
    }
    for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), button->width() - 4);
    }
}

}  // namespace
}  // namespace tkx::ui
