// Dates, sizes and file types in Russian in the file dialogs' columns, whatever the system's
// locale (the tests run under C or en_US, with no Russian locale installed).
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QLocale>
#include <QTreeView>
#include <QtTest/QTest>
#include <fstream>
#include <string>

#include "support/TempDir.h"
#include "ui/FileDialogs.h"

namespace tkx::ui {
namespace {

// The texts a row of the dialog's detail view shows for the file, column by column.
std::vector<QString> ShownRow(QTreeView& view, const QString& name) {
    const QAbstractItemModel* model = view.model();
    const QModelIndex folder = view.rootIndex();
    for (int row = 0; row < model->rowCount(folder); ++row) {
        if (model->index(row, 0, folder).data().toString() != name) continue;
        std::vector<QString> texts;
        for (int column = 0; column < model->columnCount(folder); ++column) {
            texts.push_back(model->index(row, column, folder).data().toString());
        }
        return texts;
    }
    return {};
}

TEST(RussianFormats, FileDialogColumnsAreRussian) {
    const test::TempDir folder;
    const std::string file = folder / "a.ini";
    std::ofstream(file) << std::string(2000, 'x');
    const QDateTime modified(QDate(2026, 12, 13), QTime(10, 20));
    QFile written(QString::fromStdString(file));
    ASSERT_TRUE(written.open(QIODevice::ReadWrite));
    ASSERT_TRUE(written.setFileTime(modified, QFileDevice::FileModificationTime));
    written.close();

    ConfigurationFileDialog chooser(nullptr, ConfigurationFileDialog::Kind::Open);
    chooser.OfferInitialFolder(QString::fromStdString(folder.path()));
    QFileDialog& dialog = chooser.dialog();
    dialog.setViewMode(QFileDialog::Detail);
    dialog.show();
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    std::vector<QString> row;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !(row = ShownRow(*view, "a.ini")).empty(); }));
    ASSERT_EQ(row.size(), 4u);
    EXPECT_EQ(row[1], QStringLiteral("1,95 кБ"));
    EXPECT_EQ(row[2], QStringLiteral("Текстовый документ"));
    EXPECT_EQ(row[3], QStringLiteral("13.12.2026 10:20"));
    dialog.hide();
}

}  // namespace
}  // namespace tkx::ui
