// The main window's field widgets as the page transfers see them.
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
    void Add(edit::FieldRef field, toolkit::MaskedEdit* widget);
    void SetGprsBox(QCheckBox* box, std::function<void(bool)> applyEnabling);

    toolkit::MaskedEdit* Widget(edit::FieldRef field) const;

    std::string Text(edit::FieldRef field) const override;
    void SetText(edit::FieldRef field, const std::string& text) override;
    bool GprsActive() const override;
    void SetGprsActive(bool checked) override;

private:
    static constexpr int kMaxInstances = 4;
    std::array<std::array<toolkit::MaskedEdit*, kMaxInstances>, edit::kFieldKindCount> widgets_{};
    QCheckBox* gprsBox_ = nullptr;
    std::function<void(bool)> applyEnabling_;
};

}  // namespace tkx::ui
