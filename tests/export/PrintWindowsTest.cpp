// The print command's windows: the preview with its toolbar, and printing where there is no
// printer. These tests never reach a real printer: the print system is pointed at a server that
// does not exist before anything asks it for printers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPageSize>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QToolButton>
#include <cstdlib>

#include "export/Commands.h"
#include "export/PreviewWindow.h"
#include "export/Printing.h"
#include "sheet/FormPrint.h"
#include "support/Fixtures.h"
#include "support/ModalAnswers.h"
#include "support/PrintModule.h"
#include "ui/MainWindow.h"

namespace tkx::exporting {
namespace {

using test::ModalAnswers;

[[maybe_unused]] const bool kNoPrintServer = [] {
    qputenv("CUPS_SERVER", "/nonexistent/tkx40-test-cups.sock");
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
    return true;
}();

QString Utf8(const char* text) { return QString::fromUtf8(text); }

struct Controls {
    bool first, previous, next, last, print;
    QString pageText;
    bool operator==(const Controls&) const = default;
};

Controls Read(const QWidget& window) {
    auto enabled = [&](const char* name) {
        return window.findChild<QToolButton*>(QString::fromLatin1(name))->isEnabled();
    };
    return {enabled("firstButton"), enabled("previousButton"),
            enabled("nextButton"),  enabled("lastButton"),
            enabled("printButton"), window.findChild<QLabel*>(QStringLiteral("pageText"))->text()};
}

void PrintTo(const Controls& c, std::ostream* os) {
    *os << c.first << c.previous << c.next << c.last << c.print << " \"" << c.pageText.toStdString()
        << "\"";
}

class PrintWindows : public testing::Test {
protected:
    PrintWindows() : record_(test::ResetAllBound()), job_(record_) { SetUpPrinter(printer_); }

    config::T_GK_OKM_Command record_;
    SheetJob job_;
    QPrinter printer_{QPrinter::HighResolution};
};

TEST_F(PrintWindows, PreviewOpensOnPageOneWithItsToolbar) {
    PreviewWindow window(nullptr, printer_, job_);
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(window.windowTitle(), Utf8(kDocumentName));
    EXPECT_EQ(window.size(), QSize(600, 600));

    QStringList captions;
    for (const QToolButton* button : window.findChildren<QToolButton*>()) {
        captions << button->text();
    }
    EXPECT_EQ(captions, QStringList({"<<", "<", ">", ">>", " Print", "Setup", "View", "Close"}));
    QStringList scales;
    for (const QAction* action : window.findChild<QMenu*>(QStringLiteral("viewMenu"))->actions()) {
        scales << action->text();
    }
    EXPECT_EQ(scales, QStringList({"Fit &Height", "Fit &Width", "&1:1"}));

    EXPECT_EQ(Read(window), (Controls{false, false, false, false, true, "Page 1 from 1 "}));
}

TEST_F(PrintWindows, PageButtonsFollowTheCurrentPage) {
    printer_.setPageSize(QPageSize(QPageSize::A6));  // the body block goes on a second page
    PreviewWindow window(nullptr, printer_, job_);
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(Read(window), (Controls{false, false, true, true, true, "Page 1 from 2 "}));
    window.findChild<QToolButton*>(QStringLiteral("nextButton"))->click();
    EXPECT_EQ(Read(window), (Controls{true, true, false, false, true, "Page 2 from 2 "}));
    window.findChild<QToolButton*>(QStringLiteral("firstButton"))->click();
    EXPECT_EQ(Read(window).pageText, "Page 1 from 2 ");
}

// "Печать" clicked in the shown window, the one error window answered: its texts, a line each
// (empty when not exactly one window came).
std::string ErrorWindowOfPrint(ui::MainWindow& window) {
    window.show();
    ModalAnswers answers({ModalAnswers::Press("continueButton")});
    window.findChild<QPushButton*>(QStringLiteral("printButton"))->click();
    EXPECT_EQ(answers.seen().size(), 1u);
    std::string texts;
    if (answers.seen().size() != 1u) return texts;
    for (const std::string& text : answers.seen()[0].texts) texts += text + "\n";
    return texts;
}

TEST_F(PrintWindows, PrintWithoutPrinterShowsTheErrorWindowAndGoesOn) {
    ui::MainWindow window({QString::fromUtf8(TKX40_FIXTURES "/sample.ini")});
    AttachCommands(window, MachineDisks(), test::PrintModule());
    const std::string texts = ErrorWindowOfPrint(window);
    EXPECT_NE(texts.find("нет принтера по умолчанию"), std::string::npos) << texts;
    EXPECT_NE(texts.find("повторите печать"), std::string::npos) << texts;
    EXPECT_TRUE(window.isVisible());
}

// This test program has no print module beside it nor in an installed layout: the print command
// says so in the error window, and the window goes on.
TEST_F(PrintWindows, PrintWithoutTheModuleShowsTheErrorWindowAndGoesOn) {
    ui::MainWindow window({QString::fromUtf8(TKX40_FIXTURES "/sample.ini")});
    AttachCommands(window);
    const std::string texts = ErrorWindowOfPrint(window);
    EXPECT_NE(texts.find("не загружается модуль печати"), std::string::npos) << texts;
    EXPECT_NE(texts.find("tkx40print.so"), std::string::npos) << texts;
    EXPECT_TRUE(window.isVisible());
}

TEST_F(PrintWindows, PreviewWantedOpensThePreviewInsteadOfPrinting) {
    QWidget owner;
    ModalAnswers answers({ModalAnswers::Close()});
    PrintCommand(&owner, record_, true);
    ASSERT_EQ(answers.seen().size(), 1u);
    EXPECT_EQ(answers.seen()[0].title, kDocumentName);
    EXPECT_EQ(answers.seen()[0].texts, std::vector<std::string>{"Page 1 from 1 "});
}

}  // namespace
}  // namespace tkx::exporting
