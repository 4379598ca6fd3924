/*
 * Builds each dialog lazily in dialog(): Qt's non-native file dialog, with a proxy model that
 * reformats the size and date columns through the default locale, and with filters, title and
 * modes chosen by Kind. OfferInitialFolder sets the folder only on its first call, so later uses
 * keep the folder the dialog was last in. OfferPlaces rebuilds the side bar from the removable
 * disks present at each call. Choose runs the dialog modally and returns the first selected path.
 */
#include "ui/FileDialogs.h"

#include <QDir>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

#include "toolkit/PathText.h"

namespace tkx::ui {
namespace {

// Qt's file model writes sizes and dates in the system's formats, whatever the program's locale;
// the dialogs show them in the program's (Russian) ones, as every other number and date, the
// sizes in the units of 1024 bytes the desktop names "кБ", "МБ".
class ProgramFormats : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        // Every other role, and any source model that is not a file system model, passes through
        // unchanged.
        if (files == nullptr || role != Qt::DisplayRole) {
            return QIdentityProxyModel::data(index, role);
        }
        const QModelIndex file = mapToSource(index);
        switch (index.column()) {
            case kSizeColumn:
                // A folder shows an empty size cell.
                if (files->isDir(file)) return QString();
                // Units of 1024 with two decimals and the locale's decimal sign: 1536 bytes is
                // shown as 1.5 of the first such unit.
                return QLocale().formattedDataSize(files->size(file), 2,
                                                   QLocale::DataSizeTraditionalFormat);
            case kDateColumn:
                return QLocale().toString(files->lastModified(file), QLocale::ShortFormat);
            default:
                return QIdentityProxyModel::data(index, role);
        }
    }

private:
    // The columns of QFileSystemModel: name 0, size 1, type 2, date modified 3.
    static constexpr int kSizeColumn = 1;
    static constexpr int kDateColumn = 3;
};

}  // namespace

QList<QUrl> SidebarPlaces(const QString& saveFolder,
                          const std::vector<platform::RemovableDisk>& disks) {
    // A "file:" URL with no path is the computer's entry in Qt's dialog side bar; the home folder
    // follows it.
    QList<QUrl> places{QUrl(QStringLiteral("file:")), QUrl::fromLocalFile(QDir::homePath())};
    const auto add = [&places](const QString& folder) {
        if (folder.isEmpty()) return;
        // Paths are cleaned so that spellings of one folder differing only in a trailing separator
        // or "." count once.
        const QUrl place = QUrl::fromLocalFile(QDir::cleanPath(folder));
        if (!places.contains(place)) places.push_back(place);
    };
    add(saveFolder);
    for (const platform::RemovableDisk& disk : disks) add(toolkit::PathText(disk.root));
    return places;
}

void ConfigurationFileDialog::OfferPlaces(const QString& saveFolder) {
    dialog().setSidebarUrls(SidebarPlaces(saveFolder, platform::RemovableDisks()));
}

QFileDialog& ConfigurationFileDialog::dialog() {
    // Made only once, so the folder and the other state last across uses.
    if (dialog_) return *dialog_;
    dialog_ = std::make_unique<QFileDialog>(owner_);
    QFileDialog& d = *dialog_;
    // Qt's own dialog behaves the same on every desktop, and tests can drive it.
    d.setOption(QFileDialog::DontUseNativeDialog);
    // The dialog is the proxy's parent and owns it.
    d.setProxyModel(new ProgramFormats(&d));
    if (kind_ == Kind::Open) {
        d.setWindowTitle(QStringLiteral("Выберете файл конфигурации"));
        d.setNameFilters({QStringLiteral("конфигурация TKX40-GPRS (*.ini *.cry)"),
                          QStringLiteral("Шифрованная конфигурация TKX40-GPRS (*.cry)")});
        d.setAcceptMode(QFileDialog::AcceptOpen);
        d.setFileMode(QFileDialog::ExistingFile);
    } else {
        d.setWindowTitle(QStringLiteral("Выбор файла для сохранение конфигурации..."));
        d.setNameFilter(QStringLiteral("конфигурация TKX40-GPRS (*.ini)"));
        d.setDefaultSuffix(QStringLiteral("ini"));
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setFileMode(QFileDialog::AnyFile);
    }
    // "A.CRY" is listed as well as "a.cry".
    d.setFilter(d.filter() & ~QDir::CaseSensitive);
    return d;
}

void ConfigurationFileDialog::OfferInitialFolder(const QString& folder) {
    if (hasInitialFolder_) return;
    hasInitialFolder_ = true;
    dialog().setDirectory(folder);
}

std::optional<QString> ConfigurationFileDialog::Choose(const QString& proposedName) {
    QFileDialog& d = dialog();
    // Only the save dialog is given a name to propose.
    if (kind_ == Kind::Save) d.selectFile(proposedName);
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = d.selectedFiles();
    // An accepted dialog with no file, or with an empty first path, counts as cancelled.
    if (chosen.isEmpty() || chosen.front().isEmpty()) return std::nullopt;
    return chosen.front();
}

}  // namespace tkx::ui
