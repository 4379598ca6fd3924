// How the device disk window shows a disk: its label and size on the first line, in the list's
// large font (made smaller where the line would not fit), and its mount point below in a smaller
// font, wrapped where it must (after a "/" where it can), so that every entry is seen whole:
// never cut, never scrolled sideways. Two disks with the same label differ by their mount points.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <QStyledItemDelegate>
#include <cstdint>
#include <vector>

#include "platform/RemovableDisks.h"

class QListView;

namespace tkx::exporting {

// The size as a person reads it, in Russian: "7,5 ГБ" (units of 1024 bytes, as the file dialogs
// show them); empty when it is unknown.
QString DiskSizeText(std::uint64_t bytes);

// The text of a disk's entry: its label (or "Сменный диск") with its size, a line break, its
// mount point. Also what a screen reader reads.
QString DiskItemText(const platform::RemovableDisk& disk);

// One line of an entry as it is drawn, its place relative to the entry's top left corner.
struct ShownLine {
    QString text;
    QFont font;
    QRect place;
};

// The lines of an entry's text laid out in `width` pixels: the first line in `titleFont` or
// smaller, until it fits; the mount point in the smaller font, wrapped to the width.
std::vector<ShownLine> DiskItemLines(const QString& itemText, const QFont& titleFont, int width);

// Draws the list's disk entries so; other entries (the hint of an empty list) as the list would.
class DiskEntryDelegate : public QStyledItemDelegate {
public:
    explicit DiskEntryDelegate(QListView* list);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    static bool IsDisk(const QModelIndex& index);
    int Width() const;

    QListView* list_;
};

}  // namespace tkx::exporting
