// The main window's field widgets as the page transfers see them. The widgets of a page are made
// when the page is first shown; until then its fields keep their texts here, as their widgets
// would hold them, and hand them over when they are made.
#pragma once

#include <array>
#include <functional>

#include "edit/PageTransfer.h"

class QCheckBox;

namespace tkx::toolkit {
class MaskedEdit;
}

namespace tkx::ui {

class FieldWidgets : public edit::WindowFields {
public:
    FieldWidgets();

    // The field's widget takes over the text kept for the field.
    void Add(edit::FieldRef field, toolkit::MaskedEdit* widget);
    // The box takes over the state kept for it, and `applyEnabling` applies it to the page.
    void SetGprsBox(QCheckBox* box, std::function<void(bool)> applyEnabling);

    // Null while the field's page was never shown.
    toolkit::MaskedEdit* Widget(edit::FieldRef field) const;

    std::string Text(edit::FieldRef field) const override;
    void SetText(edit::FieldRef field, const std::string& text) override;
    bool GprsActive() const override;
    void SetGprsActive(bool checked) override;

private:
    static constexpr int kMaxInstances = 4;
    std::array<std::array<toolkit::MaskedEdit*, kMaxInstances>, edit::kFieldKindCount> widgets_{};
    edit::FieldTexts kept_;  // of the fields without a widget
    QCheckBox* gprsBox_ = nullptr;
    std::function<void(bool)> applyEnabling_;
};

}  // namespace tkx::ui
