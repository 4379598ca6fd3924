#include "export/LogicalDiskForm.h"

#include <QEvent>
#include <QListWidget>
#include <QPushButton>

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

LogicalDisk_Form::LogicalDisk_Form(QWidget* owner, DiskSource disks)
    : QDialog(owner), source_(std::move(disks)) {
    toolkit::UseDialogFrame(*this);
    setWindowTitle(QStringLiteral("Выбор диска устройства:"));
    setFont(QFont(kArial));
    toolkit::FixClientSize(*this, {366, 230});

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("diskList"));
    list_->setGeometry(8, 8, 353, 177);
    list_->setFont(FontByHeight(kArial, 34, Bold));
    list_->viewport()->installEventFilter(this);

    choose_ = Button(this, "chooseButton", "Выбрать", {8, 192});
    refuse_ = Button(this, "refuseButton", "Отказаться", {192, 192});
    connect(choose_, &QPushButton::clicked, this, [this] { done(kDiskChosen); });
    connect(refuse_, &QPushButton::clicked, this, &QDialog::reject);
}

std::string LogicalDisk_Form::ChosenRoot() const {
    const int row = list_->currentRow();
    if (row < 0 || row >= static_cast<int>(disks_.size())) return {};
    return disks_[static_cast<std::size_t>(row)].root;
}

void LogicalDisk_Form::Fill() {
    list_->clear();
    disks_ = source_();
    for (const platform::RemovableDisk& disk : disks_) {
        list_->addItem(QString::fromUtf8(disk.entry));
    }
    if (!disks_.empty()) list_->setCurrentRow(0);
    choose_->setEnabled(!disks_.empty());
}

void LogicalDisk_Form::showEvent(QShowEvent* event) {
    Fill();
    QDialog::showEvent(event);
}

// A double click anywhere in the list chooses, as "Выбрать" does.
bool LogicalDisk_Form::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        done(kDiskChosen);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace tkx::exporting
