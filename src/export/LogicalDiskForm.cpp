#include "export/LogicalDiskForm.h"

#include <QEvent>
#include <QListWidget>
#include <QPushButton>

#include "export/DiskEntryView.h"
#include "toolkit/Fonts.h"
#include "toolkit/Windows.h"

namespace tkx::exporting {
namespace {

using toolkit::Bold;
using toolkit::FontByHeight;
using toolkit::kArial;

QPushButton* Button(QDialog* dialog, const char* name, const char* text, QPoint at) {
    auto* button = new QPushButton(QString::fromUtf8(text), dialog);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry({at, QSize(169, 33)});
    button->setFont(FontByHeight(kArial, 20, Bold));
    return button;
}

}  // namespace

DiskSource MachineDisks() {
    return [] { return platform::RemovableDisks(); };
}

LogicalDisk_Form::LogicalDisk_Form(QWidget* owner, DiskSource disks, const DiskChanges& changes)
    : QDialog(owner), source_(std::move(disks)) {
    toolkit::UseDialogFrame(*this);
    setWindowTitle(QStringLiteral("Выбор диска устройства:"));
    setFont(toolkit::WindowFont(kArial));
    toolkit::FixClientSize(*this, {366, 230});

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("diskList"));
    list_->setAccessibleName(QStringLiteral("Сменные диски"));
    list_->setGeometry(8, 8, 353, 177);
    list_->setFont(FontByHeight(kArial, 34, Bold));
    list_->viewport()->installEventFilter(this);
    // Each entry is seen whole, in as many lines as it needs: the list never scrolls sideways.
    list_->setItemDelegate(new DiskEntryDelegate(list_));
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setResizeMode(QListView::Adjust);
    list_->setWordWrap(true);  // the hint of an empty list

    choose_ = Button(this, "chooseButton", "Выбрать", {8, 192});
    refuse_ = Button(this, "refuseButton", "Отказаться", {192, 192});
    connect(choose_, &QPushButton::clicked, this, [this] { done(kDiskChosen); });
    connect(refuse_, &QPushButton::clicked, this, &QDialog::reject);

    if (changes) {
        changes(*this, [this] {
            if (isVisible()) Fill();
        });
    }
}

std::string LogicalDisk_Form::ChosenRoot() const {
    const int row = list_->currentRow();
    if (row < 0 || row >= static_cast<int>(disks_.size())) return {};
    return disks_[static_cast<std::size_t>(row)].root;
}

// The disk that was current stays current when it is still there; otherwise the first one is.
void LogicalDisk_Form::Fill() {
    const std::string wasCurrent = ChosenRoot();
    list_->clear();
    disks_ = source_();
    int current = 0;
    for (std::size_t i = 0; i < disks_.size(); ++i) {
        list_->addItem(DiskItemText(disks_[i]));
        if (disks_[i].root == wasCurrent) current = static_cast<int>(i);
    }
    choose_->setEnabled(!disks_.empty());
    if (disks_.empty()) {
        ShowNoDiskHint();
    } else {
        list_->setCurrentRow(current);
    }
    // An empty list has nothing to choose: the focus waits on "Отказаться" meanwhile.
    list_->setFocusPolicy(disks_.empty() ? Qt::NoFocus : Qt::StrongFocus);
    if (disks_.empty() && list_->hasFocus()) refuse_->setFocus();
}

// One line that cannot be chosen, in a smaller font that wraps at word boundaries.
void LogicalDisk_Form::ShowNoDiskHint() {
    auto* hint = new QListWidgetItem(QString::fromUtf8(kNoDiskHint), list_);
    hint->setFlags(Qt::ItemIsEnabled);
    hint->setFont(FontByHeight(kArial, 22, Bold));
}

void LogicalDisk_Form::showEvent(QShowEvent* event) {
    Fill();
    QDialog::showEvent(event);
}

// A double click anywhere in the list chooses, as "Выбрать" does; on an empty list it does nothing.
bool LogicalDisk_Form::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        if (!ChosenRoot().empty()) done(kDiskChosen);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace tkx::exporting
