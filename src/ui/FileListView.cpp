#include "ui/FileListView.h"

#include <QAccessible>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <algorithm>
#include <array>

#include "edit/ProgramSettings.h"
#include "toolkit/PathText.h"

namespace tkx::ui {
namespace {

// "Ш" and "Идентификатор" are centred in every row: said once for the columns, not stored in each
// of many rows.
class CentredFirstColumns : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.column() < 2) option->displayAlignment = Qt::AlignCenter;
    }
};

const QColor kReadingColour{255, 0, 0};
const QColor kAllReadColour{0, 0, 128};

// File names are decoded as paths are (PathText); a name in plain ASCII, the common case, reads
// the same in any such encoding and takes the quick way.
QString ColumnText(const edit::ListEntry& entry, int column) {
    const std::string& text = entry.ColumnText(column);
    const QByteArrayView bytes(text.data(), static_cast<qsizetype>(text.size()));
    if (column != 2) return QString::fromUtf8(bytes);
    const bool ascii = std::all_of(text.begin(), text.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return ascii ? QString::fromLatin1(bytes) : toolkit::PathText(bytes);
}

// A row of the list keeps its three texts and nothing else: a plain item keeps a list of
// values and a list of variants per column, built and freed again for each of many rows. It
// answers and takes the texts as a plain item does.
class ListRow final : public QTreeWidgetItem {
public:
    explicit ListRow(std::array<QString, edit::kListColumns> texts) : texts_(std::move(texts)) {}

    QVariant data(int column, int role) const override {
        if (!IsText(column, role)) return QTreeWidgetItem::data(column, role);
        return texts_[static_cast<std::size_t>(column)];
    }

    void setData(int column, int role, const QVariant& value) override {
        if (!IsText(column, role)) return QTreeWidgetItem::setData(column, role, value);
        QString text = value.toString();
        QString& shown = texts_[static_cast<std::size_t>(column)];
        if (shown == text) return;
        shown = std::move(text);
        emitDataChanged();
    }

    // Shows a new text in one cell without telling the model that the whole row changed, which
    // would repaint every row in sight; the caller repaints the cell.
    bool ReplaceText(int column, const QString& text) {
        QString& shown = texts_[static_cast<std::size_t>(column)];
        if (shown == text) return false;
        shown = text;
        return true;
    }

private:
    static bool IsText(int column, int role) {
        return (role == Qt::DisplayRole || role == Qt::EditRole) && column >= 0 &&
               column < edit::kListColumns;
    }

    std::array<QString, edit::kListColumns> texts_;
};

}  // namespace

FileListView::FileListView(FileListControls controls, Hooks hooks)
    : controls_(controls), hooks_(std::move(hooks)) {
    QTreeWidget* list = controls_.list;
    // Sorted here, by bytes. Switching the view's own sorting off also switches the header's
    // clicks off, so they are switched on again afterwards.
    list->setSortingEnabled(false);
    list->header()->setSectionsClickable(true);
    list->setItemDelegate(new CentredFirstColumns(list));
    // Every row is one line of the list's one font: their height is known without laying out
    // each row's texts, which a repaint of one cell would otherwise do for its row.
    list->setUniformRowHeights(true);
    list->installEventFilter(this);
    connect(list, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { OnCurrentChanged(current); });
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this] { OpenSelected(); });
    connect(list->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { OnHeaderClicked(column); });
    connect(controls_.openFile, &QPushButton::clicked, this, [this] { OpenSelected(); });
    connect(controls_.cancel, &QPushButton::clicked, this, [this] { Leave(); });
    connect(controls_.chooseManually, &QPushButton::clicked, this, [this] {
        Leave();
        hooks_.chooseManually();
    });
    connect(controls_.timer, &QTimer::timeout, this, [this] { OnTimer(); });
}

void FileListView::Enter(const std::string& folder) {
    folder_ = folder;
    controls_.list->clear();
    entries_ = platform::ScanConfigurationFolder(folder_, scratch_);
    Fill();
    controls_.counter->setText(
        QString::fromStdString(edit::CounterText(0, static_cast<int>(entries_.size()))));
    SetCounterColour(kReadingColour);

    hooks_.showParameterView(false);
    controls_.list->show();
    controls_.cancel->show();
    controls_.openFile->show();
    controls_.chooseManually->show();
    controls_.counter->show();
    controls_.timer->start();

    controls_.list->setFocus();
    if (!entries_.empty()) controls_.list->setCurrentItem(controls_.list->topLevelItem(0));
    OnCurrentChanged(controls_.list->currentItem());
}

void FileListView::Leave() {
    hooks_.showParameterView(true);
    controls_.cancel->hide();
    controls_.openFile->hide();
    controls_.chooseManually->hide();
    controls_.counter->hide();
    controls_.list->hide();
    controls_.timer->stop();
}

// The rows go into the list in one batch: a large folder is shown at once.
void FileListView::Fill() {
    QTreeWidget* list = controls_.list;
    const QSignalBlocker quiet(list);
    list->clear();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<qsizetype>(entries_.size()));
    // A text the row above has in the same column is shared with it, not converted again: the
    // marks and the identifiers not read yet repeat down a long list.
    std::array<const std::string*, edit::kListColumns> lastBytes{};
    std::array<QString, edit::kListColumns> texts;
    for (const edit::ListEntry& entry : entries_) {
        for (int column = 0; column < edit::kListColumns; ++column) {
            const auto c = static_cast<std::size_t>(column);
            const std::string& bytes = entry.ColumnText(column);
            if (lastBytes[c] == nullptr || *lastBytes[c] != bytes) {
                texts[c] = ColumnText(entry, column);
            }
            lastBytes[c] = &bytes;
        }
        rows.push_back(new ListRow(texts));
    }
    list->addTopLevelItems(rows);
    firstUnread_ = 0;
}

// Only the rows in [from, to) can have changed since they were shown: those read in this tick,
// and those read before it, which show their identifier already. Only the identifier cells that
// changed are repainted (none when their rows are out of sight), and a screen reader is told
// about those cells alone.
void FileListView::ShowIdentifiers(std::size_t from, std::size_t to) {
    QTreeWidget* list = controls_.list;
    constexpr int kIdentifierColumn = 1;
    for (std::size_t i = from; i < to; ++i) {
        const int row = static_cast<int>(i);
        auto* item = static_cast<ListRow*>(list->topLevelItem(row));
        if (!item->ReplaceText(kIdentifierColumn, ColumnText(entries_[i], kIdentifierColumn))) {
            continue;
        }
        list->update(list->model()->index(row, kIdentifierColumn));
        if (QAccessible::isActive()) {
            QAccessibleTableModelChangeEvent changed(list,
                                                     QAccessibleTableModelChangeEvent::DataChanged);
            changed.setFirstRow(row);
            changed.setLastRow(row);
            changed.setFirstColumn(kIdentifierColumn);
            changed.setLastColumn(kIdentifierColumn);
            QAccessible::updateAccessibility(&changed);
        }
    }
}

void FileListView::OnCurrentChanged(QTreeWidgetItem* current) {
    const int position = current ? controls_.list->indexOfTopLevelItem(current) + 1 : 0;
    controls_.counter->setText(
        QString::fromStdString(edit::CounterText(position, static_cast<int>(entries_.size()))));
    controls_.openFile->setEnabled(current != nullptr);
}

void FileListView::OnTimer() {
    const std::size_t from = firstUnread_;
    const int read = platform::ReadNextIdentifiers(entries_, folder_, scratch_, edit::kReadPerTick,
                                                   &firstUnread_);
    if (read > 0) ShowIdentifiers(from, firstUnread_);
    if (read < edit::kReadPerTick) {
        controls_.timer->stop();
        SetCounterColour(kAllReadColour);
    }
}

void FileListView::OnHeaderClicked(int column) {
    QTreeWidget* list = controls_.list;
    QTreeWidgetItem* current = list->currentItem();
    const std::string selectedName =
        current ? entries_[static_cast<std::size_t>(list->indexOfTopLevelItem(current))].fileName
                : std::string();

    edit::ClickHeader(sort_, column);
    const auto captions = edit::HeaderCaptions(sort_);
    for (int c = 0; c < edit::kListColumns; ++c) {
        list->headerItem()->setText(c, QString::fromUtf8(captions[static_cast<std::size_t>(c)]));
    }
    edit::SortEntries(entries_, sort_);
    Fill();
    // The selected entry stays selected where the sort put it.
    for (std::size_t i = 0; current && i < entries_.size(); ++i) {
        if (entries_[i].fileName == selectedName) {
            list->setCurrentItem(list->topLevelItem(static_cast<int>(i)));
        }
    }
    OnCurrentChanged(list->currentItem());
}

void FileListView::OpenSelected() {
    QTreeWidgetItem* current = controls_.list->currentItem();
    if (!current) return;
    const edit::ListEntry entry =
        entries_[static_cast<std::size_t>(controls_.list->indexOfTopLevelItem(current))];
    if (!hooks_.open(entry, edit::JoinPath(folder_, entry.fileName))) return;
    Leave();
}

bool FileListView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == controls_.list && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            OpenSelected();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            Leave();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void FileListView::SetCounterColour(const QColor& colour) {
    QPalette palette = controls_.counter->palette();
    palette.setColor(QPalette::WindowText, colour);
    controls_.counter->setPalette(palette);
}

}  // namespace tkx::ui
