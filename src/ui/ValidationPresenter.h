// The interactive validation shown through the error window: a default that is taken goes into
// its field, and a group that fails shows its page with the focus in the remembered field.
#pragma once

#include <functional>

#include "edit/Validation.h"
#include "ui/FieldWidgets.h"

class QWidget;

namespace tkx::ui {

class ValidationPresenter : public edit::ValidationView {
public:
    ValidationPresenter(QWidget* owner, FieldWidgets& fields,
                        std::function<void(edit::Page)> selectPage);

    bool Ask(const edit::Problem& problem) override;
    void ShowValue(edit::FieldRef field, const std::string& decimalText) override;
    void FocusField(edit::Page page, edit::FieldRef field) override;
    std::string ConfigurationKeyField() const override;

private:
    QWidget* owner_;
    FieldWidgets& fields_;
    std::function<void(edit::Page)> selectPage_;
};

}  // namespace tkx::ui
