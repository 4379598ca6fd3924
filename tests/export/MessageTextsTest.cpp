// Every text a message window of the program can show is seen whole: each line within its label,
// all lines within the label's height, the labels within the window and above its buttons, and a
// line broken only between words or after "/".
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <filesystem>
#include <set>

#include "config/Decipher.h"
#include "device/DeviceWrite.h"
#include "edit/KeyGeneration.h"
#include "edit/OpenEncrypted.h"
#include "edit/Reset.h"
#include "edit/SaveMessages.h"
#include "edit/Validation.h"
#include "export/Printing.h"
#include "support/Fixtures.h"
#include "support/TempDir.h"
#include "toolkit/Cp1251Text.h"
#include "toolkit/TextFit.h"
#include "ui/MessageWindows.h"

namespace tkx::exporting {
namespace {

using config::Item;
using edit::MessageTexts;

// A folder path of exactly `length` characters under `base`, in folders of ordinary names.
std::string PathOfLength(const std::string& base, std::size_t length) {
    // Whole folder names are added while one more still leaves room for the final "/", then the
    // rest is padded with "x". Lengths are counted in QString characters, so each Cyrillic letter
    // counts once; the folder name is 29 characters. For a base of 8 characters and length 40:
    // 8+29+1 < 40 adds one folder (37), a second would need 67, so "/" makes 38 and two "x" make
    // 40. A base already at or past `length` still gets the "/", which is why the test checks the
    // length.
    QString path = QString::fromStdString(base);
    const QString folder = QStringLiteral("/Конфигурации_объектов_района");
    while (path.size() + folder.size() + 1 < static_cast<qsizetype>(length)) path += folder;
    path += QLatin1Char('/');
    while (path.size() < static_cast<qsizetype>(length)) path += QLatin1Char('x');
    // The returned UTF-8 string has more bytes than characters, so callers measure it again
    // through QString.
    return path.toStdString();
}

// Answers every problem with its default, so that the pass goes on to the next one.
class CollectingView : public edit::ValidationView {
public:
    // Every problem asked, in the order the validation passes raise them, as its error and
    // recommendation.
    std::vector<MessageTexts> asked;
    bool Ask(const edit::Problem& problem) override {
        asked.push_back({problem.error, problem.recommendation});
        // Answering true makes ValidateAll go on to its next check instead of stopping at the
        // first problem.
        return true;
    }
    void ShowValue(edit::FieldRef, const std::string&) override {}
    void FocusField(edit::Page, edit::FieldRef) override {}
    std::string ConfigurationKeyField() const override { return ""; }
};

// One view collects across all three records, so the result holds every message that any of the
// three passes raised, duplicates included.
std::vector<MessageTexts> ValidationMessages() {
    CollectingView view;
    config::T_GK_OKM_Command ranges = test::ResetAllBound();
    // The first record changes several items from their reset values at once, so a single pass
    // raises several different problems.
    ranges.At(Item::DutyPeriods).SetValue(1, 1);
    ranges.At(Item::DutyPeriods).SetValue(2, 1);
    ranges.At(Item::AnswerWait).SetValue(1, 0);
    ranges.At(Item::AnswerWait).SetValue(2, 0);
    ranges.At(Item::Server, 1).Text[0] = "010.000.000.001";
    ranges.At(Item::Server, 1).SetValue(2, 0);
    ranges.At(Item::Balance, 1).Text[0] = "*100#";
    ranges.At(Item::Balance, 1).SetValue(2, 999);
    edit::ValidateAll(ranges, view);  // ends at the missing configuration key
    // A second record whose server address starts with the group 300.
    config::T_GK_OKM_Command address = test::ResetAllBound();
    address.At(Item::Server, 1).Text[0] = "300.000.000.001";
    edit::ValidateAll(address, view);
    // A third record that changes only the balance item's second value to 12.
    config::T_GK_OKM_Command command = test::ResetAllBound();
    command.At(Item::Balance, 1).SetValue(2, 12);
    edit::ValidateAll(command, view);
    return view.asked;
}

// Returns three pairs: the failure for a disk that does not exist, the failure for a read-only
// configuration file, and the success notice, which is kept last because the test takes it with
// back().
std::vector<MessageTexts> DeviceMessages(const std::string& root) {
    std::vector<MessageTexts> texts;
    const config::T_GK_OKM_Command record = test::ResetAllBound();
    // A disk that is gone, and one whose configuration is read-only.
    DeviceWriteResult gone = WriteToDevice(record, root + "/gone");
    texts.push_back({gone.first, gone.second});
    // Only `root` is created here, so `root + "/gone"` used just above still does not exist.
    std::filesystem::create_directories(test::FsPath(root));
    test::WriteFile(DeviceFilePath(root, kConfigFileName), "old");
    test::MakeReadOnly(DeviceFilePath(root, kConfigFileName));
    DeviceWriteResult readOnly = WriteToDevice(record, root);
    texts.push_back({readOnly.first, readOnly.second});
    texts.push_back({"Операция выполнена", "Файлы успешно записаны в устройство"});
    return texts;
}

// The original text comes back when the breaks that wrapping added are taken out: each stands
// where blanks were, or after "/".
bool BrokenOnlyBetweenWords(const QString& original, const QString& shown) {
    // Walks the original with `i` and the shown text with `j`; equal characters advance both, and
    // any other shown character must be a newline at blanks or after "/", which then skips every
    // blank at that place. For "a b/c" shown as "a\nb/\nc": the first newline stands at the blank
    // (i goes 1 to 2), the second follows "/", and the walk ends with i at 5, the full length.
    qsizetype i = 0;
    for (qsizetype j = 0; j < shown.size(); ++j) {
        if (i < original.size() && shown.at(j) == original.at(i)) {
            ++i;
            continue;
        }
        if (shown.at(j) != QLatin1Char('\n')) return false;
        const bool afterSlash = i > 0 && original.at(i - 1) == QLatin1Char('/');
        const bool atBlanks = i < original.size() && original.at(i) == QLatin1Char(' ');
        if (!afterSlash && !atBlanks) return false;
        while (i < original.size() && original.at(i) == QLatin1Char(' ')) ++i;
    }
    // Requires the whole original to be used up, so a text cut short at its end fails.
    return i == original.size();
}

// The label shows `text` whole, inside the window and above every visible button.
void ExpectWhole(const QDialog& window, const QLabel& label, const std::string& text) {
    SCOPED_TRACE(label.objectName().toStdString() + ": " + text);
    // The label is compared with the text as toolkit::Shown converts it, not with the raw string.
    const QString original = toolkit::Shown(text);
    EXPECT_TRUE(BrokenOnlyBetweenWords(original, label.text())) << label.text().toStdString();
    const QFontMetrics metrics(label.font());
    for (const QString& line : label.text().split(QLatin1Char('\n'))) {
        // Both the advance and the right edge of the bounding rectangle must fit, since a glyph
        // can reach past its advance.
        EXPECT_LE(metrics.horizontalAdvance(line), label.width()) << line.toStdString();
        EXPECT_LE(metrics.boundingRect(line).right(), label.width()) << line.toStdString();
    }
    // The height of the wrapped text, at the label's width and alignment, must fit inside the
    // label's height.
    EXPECT_LE(toolkit::TextHeight(label.text(), metrics, label.width(), label.alignment()),
              label.height());
    EXPECT_TRUE(window.rect().contains(label.geometry()));
    for (const QPushButton* button : window.findChildren<QPushButton*>()) {
        if (!button->isHidden()) {
            // Hidden buttons are skipped, because hiding the default button changes which buttons
            // the label has to stay above.
            EXPECT_LT(label.geometry().bottom(), button->y());
        }
    }
}

// The parameter is the length of the path that goes into the messages.
class AllMessages : public testing::TestWithParam<std::size_t> {};

TEST_P(AllMessages, EveryMessageIsShownWhole) {
    const test::TempDir dir;
    const std::string path = PathOfLength(dir.path(), GetParam());
    ASSERT_EQ(QString::fromStdString(path).size(), static_cast<qsizetype>(GetParam()));

    std::vector<MessageTexts> errors = ValidationMessages();
    std::set<std::string> distinct;
    for (const auto& message : errors) distinct.insert(message.first);
    // The three validation records are built so that together they raise 9 different error texts.
    EXPECT_EQ(distinct.size(), 9u);  // every check of the validation
    for (const auto failure : {edit::SaveFailure::NotReplaceable, edit::SaveFailure::Failed,
                               edit::SaveFailure::NotDurable, edit::SaveFailure::NotAFile}) {
        errors.push_back(edit::WriteFailureMessage(path, failure));
    }
    for (const bool tooLarge : {false, true}) {
        errors.push_back(edit::RefusedFileMessage(path, tooLarge));
    }
    for (const auto& message : DeviceMessages(path)) errors.push_back(message);
    for (const auto files : {DeviceFiles::NewConfigOldClock, DeviceFiles::NewConfigNoClock,
                             DeviceFiles::BothNewUnconfirmed}) {
        // The clock file path is the long path plus "/clock.txt", one message for each state of
        // the device files.
        const DeviceWriteResult half = HalfWrittenFailure(path + "/clock.txt", files);
        errors.push_back({half.first, half.second});
    }
    for (const auto code : {config::DecipherCode::BadSignature, config::DecipherCode::BadSize}) {
        // A code whose DecipherMessage is empty adds no message.
        if (const auto message = edit::DecipherMessage(code)) {
            errors.push_back({message->error, message->recommendation});
        }
    }
    const PrintProblem noPrinter = NoDefaultPrinter();
    // The printer name is built like a path, half as long as the parameter.
    const PrintProblem refused =
        PrinterFailed(QString::fromStdString(PathOfLength("Принтер", GetParam() / 2)));
    errors.push_back({noPrinter.error, noPrinter.recommendation});
    errors.push_back({refused.error, refused.recommendation});
    errors.push_back(edit::NoRandomMessage());

    for (const auto& [error, recommendation] : errors) {
        // Each message is shown both with and without its default button, since the buttons the
        // labels must stay above differ between the two.
        for (const bool hideDefault : {false, true}) {
            ui::EErrorMessage_Form window(nullptr);
            window.ShowError(error, recommendation, hideDefault);
            ExpectWhole(window, *window.findChild<QLabel*>("errorText"), error);
            ExpectWhole(window, *window.findChild<QLabel*>("recommendationText"), recommendation);
        }
    }

    // The saved-file notice and the device success notice, which comes last from DeviceMessages.
    std::vector<MessageTexts> notices{edit::SavedNotice(path)};
    notices.push_back(DeviceMessages(path + "-2").back());
    for (const auto& [first, second] : notices) {
        ui::OkMessage_Form window(nullptr);
        window.ShowNotice(first, second);
        ExpectWhole(window, *window.findChild<QLabel*>("firstLine"), first);
        ExpectWhole(window, *window.findChild<QLabel*>("secondLine"), second);
    }
    const MessageTexts question = edit::ResetQuestion();
    ui::OkMessage_Form window(nullptr);
    window.ShowQuestion(question.first, question.second);
    ExpectWhole(window, *window.findChild<QLabel*>("firstLine"), question.first);
    ExpectWhole(window, *window.findChild<QLabel*>("secondLine"), question.second);
}

// Paths as the save and device commands name them: short, ordinary (71 characters) and long.
INSTANTIATE_TEST_SUITE_P(PathLengths, AllMessages, testing::Values(40, 71, 200));

TEST(MessageWindowLayout, KeptWhereTheTextFitsGrownWhereNot) {
    {
        ui::OkMessage_Form window(nullptr);
        window.ShowNotice("Операция выполнена", "Файлы успешно записаны в устройство");
        // Short texts keep the window at its fixed size: 617 by 286, the second label at (4, 128)
        // sized 613 by 89, the continue button at y 240.
        EXPECT_EQ(window.size(), QSize(617, 286));
        EXPECT_EQ(window.findChild<QLabel*>("secondLine")->geometry(), QRect(4, 128, 613, 89));
        EXPECT_EQ(window.findChild<QPushButton*>("continueButton")->y(), 240);
    }
    const std::string path = PathOfLength("/home/tech", 300);
    ui::OkMessage_Form window(nullptr);
    window.ShowNotice("Операция выполнена", edit::SavedNotice(path).second);
    const QLabel* second = window.findChild<QLabel*>("secondLine");
    // A 300-character path makes the window taller, and the growth goes both to the button's y and
    // to the label's height; a window grown to 326 puts the button at 280 and makes the label 129
    // high.
    EXPECT_GT(window.height(), 286);
    EXPECT_EQ(window.findChild<QPushButton*>("continueButton")->y(), 240 + window.height() - 286);
    EXPECT_EQ(second->height(), 89 + window.height() - 286);
    EXPECT_TRUE(second->text().startsWith(QStringLiteral("Конфигурация успешно записана в файл:")));
}

TEST(TextFit, BreaksBetweenWordsAndAfterSlashesNeverAtAHyphen) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(20);
    const QFontMetrics metrics(font);
    const QString question =
        QString::fromUtf8("Вы хотите \"сбросить\" настройки в значение \"по-умолчанию\"?");
    // The width fits the first two words plus 30 pixels, too narrow for the whole question, so it
    // has to wrap somewhere around "по-умолчанию".
    const int narrow = metrics.horizontalAdvance(QStringLiteral("Вы хотите \"сбросить\" ")) + 30;
    const QStringList lines = toolkit::WrapLines(question, metrics, narrow);
    EXPECT_GT(lines.size(), 1);
    for (const QString& line : lines) {
        EXPECT_FALSE(line.endsWith(QLatin1Char('-'))) << line.toStdString();
    }
    // Joining the lines with one space gives the question back only if every break replaced
    // exactly one blank.
    EXPECT_TRUE(lines.join(QLatin1Char(' ')) == question);
    const QStringList path =
        toolkit::WrapLines(QStringLiteral("/home/tech/configs/TKX40G_0000.ini"), metrics,
                           metrics.horizontalAdvance(QStringLiteral("/home/tech/configs/")) + 2);
    // The width fits "/home/tech/configs/" plus 2 pixels, so the break falls after the last "/"
    // that fits.
    EXPECT_EQ(path, (QStringList{"/home/tech/configs/", "TKX40G_0000.ini"}));
}

}  // namespace
}  // namespace tkx::exporting
