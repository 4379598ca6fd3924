/*
 * Keeps each field's text either in its widget or, while none exists, in kept_, and sends every
 * read and write to whichever holds it. Add and SetGprsBox move the kept state into the widget
 * when it is made. The GPRS check box works the same way, and applyEnabling_ runs on each change
 * once the box is set.
 */
#include "ui/FieldWidgets.h"

#include <QCheckBox>

#include "toolkit/MaskedEdit.h"

namespace tkx::ui {

FieldWidgets::FieldWidgets() {
    for (const edit::FieldSpec& spec : edit::FieldTable()) {
        for (int k = 1; k <= spec.count; ++k) {
            // Instances are numbered from 1; each starts with its spec's initial text, in the form
            // a widget would hold it.
            kept_.SetText({spec.kind, k},
                          toolkit::MaskedEdit::Held(spec, std::string(spec.initial)));
        }
    }
}

void FieldWidgets::Add(edit::FieldRef field, toolkit::MaskedEdit* widget) {
    // Instance 1 goes in slot 0.
    widgets_[static_cast<std::size_t>(field.kind)][static_cast<std::size_t>(field.instance - 1)] =
        widget;
    widget->SetBytes(kept_.Text(field));
}

void FieldWidgets::SetGprsBox(QCheckBox* box, std::function<void(bool)> applyEnabling) {
    gprsBox_ = box;
    applyEnabling_ = std::move(applyEnabling);
    // Going through SetGprsActive also runs applyEnabling_, so the page matches the box at once.
    SetGprsActive(kept_.GprsActive());
}

toolkit::MaskedEdit* FieldWidgets::Widget(edit::FieldRef field) const {
    return widgets_[static_cast<std::size_t>(field.kind)]
                   [static_cast<std::size_t>(field.instance - 1)];
}

std::string FieldWidgets::Text(edit::FieldRef field) const {
    const toolkit::MaskedEdit* widget = Widget(field);
    return widget != nullptr ? widget->Bytes() : kept_.Text(field);
}

void FieldWidgets::SetText(edit::FieldRef field, const std::string& text) {
    if (toolkit::MaskedEdit* widget = Widget(field)) return widget->SetBytes(text);
    kept_.SetText(field, toolkit::MaskedEdit::Held(edit::SpecOf(field.kind), text));
}

bool FieldWidgets::GprsActive() const {
    return gprsBox_ != nullptr ? gprsBox_->isChecked() : kept_.GprsActive();
}

void FieldWidgets::SetGprsActive(bool checked) {
    if (gprsBox_ == nullptr) return kept_.SetGprsActive(checked);
    gprsBox_->setChecked(checked);
    applyEnabling_(checked);
}

}  // namespace tkx::ui
