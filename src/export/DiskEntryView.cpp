/*
 * Lays out and draws the rows of the removable-disk list. A disk row's text is a title line, made
 * of the label and the size, and after a newline the disk's mount point. DiskItemLines turns that
 * text into lines with their own font and place: the title is fitted to the inner width, and the
 * mount point is wrapped in a smaller bold font. The delegate's paint and sizeHint both use that
 * same layout, so the height drawn and the height reserved agree. Rows that are not selectable are
 * left to the base delegate.
 */
#include "export/DiskEntryView.h"

#include <QApplication>
#include <QFontMetrics>
#include <QListView>
#include <QLocale>
#include <QPainter>
#include <QTextLayout>

#include "toolkit/Fonts.h"

namespace tkx::exporting {
namespace {

using toolkit::Bold;
using toolkit::FontByHeight;
using toolkit::kArial;

// The inset on the left, at the top and below the last line, and twice this amount is taken off
// the width.
constexpr int kMargin = 4;
constexpr int kMountPointFontHeight = 18;

QFont MountPointFont() { return FontByHeight(kArial, kMountPointFontHeight, Bold); }

// The mount point broken into lines of at most `width` pixels: between words or after "/" where
// it can be, anywhere else where it must.
std::vector<QString> WrapAnywhere(const QString& text, const QFont& font, int width) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    std::vector<QString> lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Each created line is given the whole width, so the layout breaks the text there. trimmed
        // removes the space left at a word break.
        line.setLineWidth(width);
        lines.push_back(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

}  // namespace

QString DiskSizeText(std::uint64_t bytes) {
    // A size of 0 gives an empty text, so DiskItemText then shows no brackets.
    if (bytes == 0) return {};
    // Russian number formatting with one decimal, in base-1024 units.
    return QLocale(QLocale::Russian)
        .formattedDataSize(static_cast<qint64>(bytes), 1, QLocale::DataSizeTraditionalFormat);
}

QString DiskItemText(const platform::RemovableDisk& disk) {
    // An empty label gets a generic name.
    QString title =
        disk.label.empty() ? QStringLiteral("Сменный диск") : QString::fromUtf8(disk.label.c_str());
    const QString size = DiskSizeText(disk.bytes);
    if (!size.isEmpty()) title += QStringLiteral(" (") + size + QChar(')');
    // The newline separates the title from the mount point; DiskItemLines splits the text at the
    // first newline.
    return title + QChar('\n') + QString::fromUtf8(disk.root.c_str());
}

std::vector<ShownLine> DiskItemLines(const QString& itemText, const QFont& titleFont, int width) {
    // Kept at 1 pixel or more, so a very narrow view still lays out with a positive width.
    const int inside = std::max(1, width - 2 * kMargin);
    // Without a newline breakAt is -1, and left(-1) returns the whole text, so the row is only a
    // title.
    const qsizetype breakAt = itemText.indexOf(QChar('\n'));
    const QString title = itemText.left(breakAt);
    std::vector<ShownLine> lines;
    int y = kMargin;
    // The title's font is fitted by toolkit::FitCaptions to the inner width.
    const QFont fitted = toolkit::FitCaptions(titleFont, {{title, inside}});
    const int titleHeight = QFontMetrics(fitted).height();
    lines.push_back({title, fitted, QRect(kMargin, y, inside, titleHeight)});
    y += titleHeight;
    if (breakAt < 0) return lines;
    const QFont small = MountPointFont();
    const int lineHeight = QFontMetrics(small).height();
    // The text after the newline is wrapped, and each piece becomes one line of fixed height below
    // the title.
    for (const QString& line : WrapAnywhere(itemText.mid(breakAt + 1), small, inside)) {
        lines.push_back({line, small, QRect(kMargin, y, inside, lineHeight)});
        y += lineHeight;
    }
    return lines;
}

DiskEntryDelegate::DiskEntryDelegate(QListView* list) : QStyledItemDelegate(list), list_(list) {}

bool DiskEntryDelegate::IsDisk(const QModelIndex& index) {
    // Only selectable rows are drawn and measured as disks.
    return (index.flags() & Qt::ItemIsSelectable) != 0;
}

// Layout follows the list viewport's current width, not the width of the option rectangle.
int DiskEntryDelegate::Width() const { return list_->viewport()->width(); }

void DiskEntryDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    if (!IsDisk(index)) return QStyledItemDelegate::paint(painter, option, index);
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    item.text.clear();  // the panel, its selection and focus frame only
    const QWidget* view = option.widget;
    QStyle* style = view != nullptr ? view->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, view);

    // Colour group from the row's state: disabled first, then active or inactive.
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (option.state & QStyle::State_Active) ? QPalette::Active
                                                                               : QPalette::Inactive;
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    painter->save();
    painter->setPen(
        option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    // Line places are relative to the row, so they are shifted by the row rectangle's top-left
    // corner.
    for (const ShownLine& line : DiskItemLines(index.data().toString(), option.font, Width())) {
        painter->setFont(line.font);
        painter->drawText(line.place.translated(option.rect.topLeft()),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line.text);
    }
    painter->restore();
}

QSize DiskEntryDelegate::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    if (!IsDisk(index)) return QStyledItemDelegate::sizeHint(option, index);
    const auto lines = DiskItemLines(index.data().toString(), option.font, Width());
    // There is always at least the title line. QRect::bottom is inclusive, hence the + 1: a
    // 20-pixel title placed at y 4 ends at bottom 23, giving a height of 28.
    return {Width(), lines.back().place.bottom() + 1 + kMargin};
}

}  // namespace tkx::exporting
