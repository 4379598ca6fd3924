// Configurations that tkx40ctl provision makes from a table open in the window with the values of
// their rows.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include "edit/NamedFields.h"
#include "support/Fixtures.h"
#include "support/ModalAnswers.h"
#include "support/ShellCommand.h"
#include "support/TempDir.h"
#include "ui/MainWindow.h"

namespace tkx::ui {
namespace {

// Formats up to two integers into an 80-character buffer, and snprintf cuts off anything longer.
// The second integer defaults to 0 for formats with one conversion.
std::string Printed(const char* format, int a, int b = 0) {
    char text[80];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// Splits a manifest line at commas with no quoting; a trailing comma yields no final empty cell.
std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::istringstream in(line);
    for (std::string cell; std::getline(in, cell, ',');) cells.push_back(cell);
    return cells;
}

TEST(ProductionLine, FiftyProvisionedFilesOpenInTheWindowWithTheirRows) {
    const test::TempDir dir;
    const std::vector<std::string> names{"Identifier", "Phone[1]",    "Server[1]", "ChannelKey",
                                         "FileKey",    "DutyPeriod1", "Apn[2]"};
    std::string table;
    for (const std::string& name : names) table += (table.empty() ? "" : ",") + name;
    table += "\n";
    // Per row: the values as the window shows them, the key only where the row gives it.
    std::vector<std::map<std::string, std::string>> shown;
    // Even rows ask provision for a "new" channel key. Odd rows give a 64-character key: 16 hex
    // digits of 0x1000 + i followed by 48 'A's, so i = 1 starts with "0000000000001001".
    for (int i = 0; i < 50; ++i) {
        const std::string key = Printed("%016X", 0x1000 + i) + std::string(48, 'A');
        const bool newKey = i % 2 == 0;
        table += Printed("0000-0000-%04x", 0xab00 + i) + "," + Printed("+7900100%04d", i) + "," +
                 Printed("10.%d.0.1:%d", i, 8000 + i) + "," + (newKey ? "new" : key) + "," +
                 Printed("key %d", i) + "," + Printed("%d", 10 + i) + "," +
                 Printed("apn%d.example.ru", i) + "\n";
        shown.push_back({{"Identifier", Printed("0000-0000-%04x", 0xab00 + i)},
                         {"Phone[1]", Printed("+7900100%04d", i)},
                         {"Server[1]", Printed("010.%03d.000.001:%05d", i, 8000 + i)},
                         {"FileKey", Printed("key %d", i)},
                         {"DutyPeriod1", Printed("%03d", 10 + i)},
                         {"Apn[2]", Printed("apn%d.example.ru", i)},
                         // From the template, which no cell changes.
                         {"Login[1]", "\xd2\xe5\xf1\xf2"},
                         {"SmsPassword", "12345"}});
        if (!newKey) shown.back()["ChannelKey"] = key;
    }
    const std::string tablePath = dir.path() + "/table.csv";
    test::WriteFile(tablePath, table);
    const std::string out = dir.path() + "/out";
    const std::string manifest = dir.path() + "/manifest.csv";
    // Each path is single-quoted for the shell and the tool's printed output is discarded; only
    // its exit status is checked.
    const std::string command = std::string(TKX40CTL) + " provision '" + tablePath +
                                "' --template '" + TKX40_FIXTURES + "/sample.ini' --out '" + out +
                                "' --manifest '" + manifest + "' >/dev/null";
    ASSERT_EQ(test::RunShellCommand(command), 0) << command;

    std::istringstream lines(test::ReadFile(manifest));
    std::string line;
    std::getline(lines, line);
    ASSERT_EQ(line, "row,identifier,file,channel_key,sha256");
    int opened = 0;
    while (std::getline(lines, line)) {
        const std::vector<std::string> cells = Cells(line);
        ASSERT_EQ(cells.size(), 5u) << line;
        // Rows 2 to 51 map to entries 0 to 49 of shown.
        const int row = std::stoi(cells[0]);  // the header is row 1
        ASSERT_TRUE(row >= 2 && row <= 51) << line;
        std::map<std::string, std::string> expected = shown[static_cast<std::size_t>(row - 2)];
        // For a row that asked for a new key, the manifest's key becomes the expected one, so the
        // window must show the key that provision generated.
        if (expected.count("ChannelKey") == 0) expected["ChannelKey"] = cells[3];
        EXPECT_EQ(expected["ChannelKey"], cells[3]) << "the manifest's key is the file's";

        // No answers are given, so the check below that nothing was seen fails if opening the file
        // raises any modal window.
        test::ModalAnswers answers({});
        MainWindow window({QString::fromStdString(out + "/" + cells[2])});
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Each named field's shown value, found through the field table, must equal its row's
        // value or the template's.
        for (const auto& [name, value] : expected) {
            EXPECT_EQ(edit::ShownValue(*edit::FindNamedField(name), window.Fields()), value)
                << cells[2] << " " << name;
        }
        EXPECT_TRUE(answers.seen().empty());
        ++opened;
    }
    // Every one of the 50 rows must have had a manifest line whose file opened.
    EXPECT_EQ(opened, 50);
}

}  // namespace
}  // namespace tkx::ui
