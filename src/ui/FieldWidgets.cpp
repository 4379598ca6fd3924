#include "ui/FieldWidgets.h"

#include <QCheckBox>

#include "toolkit/MaskedEdit.h"

namespace tkx::ui {

void FieldWidgets::Add(edit::FieldRef field, toolkit::MaskedEdit* widget) {
    widgets_[static_cast<std::size_t>(field.kind)][static_cast<std::size_t>(field.instance - 1)] =
        widget;
}

void FieldWidgets::SetGprsBox(QCheckBox* box, std::function<void(bool)> applyEnabling) {
    gprsBox_ = box;
    applyEnabling_ = std::move(applyEnabling);
}

toolkit::MaskedEdit* FieldWidgets::Widget(edit::FieldRef field) const {
    return widgets_[static_cast<std::size_t>(field.kind)]
                   [static_cast<std::size_t>(field.instance - 1)];
}

std::string FieldWidgets::Text(edit::FieldRef field) const { return Widget(field)->Bytes(); }

void FieldWidgets::SetText(edit::FieldRef field, const std::string& text) {
    Widget(field)->SetBytes(text);
}

bool FieldWidgets::GprsActive() const { return gprsBox_->isChecked(); }

void FieldWidgets::SetGprsActive(bool checked) {
    gprsBox_->setChecked(checked);
    applyEnabling_(checked);
}

}  // namespace tkx::ui
