/*
 * Connects validation to the window. Ask runs the error window and answers true only when the
 * default button closed it. FocusField selects the page through the callback before focusing the
 * field's widget.
 */
#include "ui/ValidationPresenter.h"

#include "toolkit/MaskedEdit.h"
#include "ui/MessageWindows.h"

namespace tkx::ui {

ValidationPresenter::ValidationPresenter(QWidget* owner, FieldWidgets& fields,
                                         std::function<void(edit::Page)> selectPage)
    : owner_(owner), fields_(fields), selectPage_(std::move(selectPage)) {}

bool ValidationPresenter::Ask(const edit::Problem& problem) {
    // Without an offered default the button is hidden, so Ask can then only return false.
    const bool hideDefault = !problem.offeredDefault.has_value();
    return ShowErrorWindow(owner_, problem.error, problem.recommendation, hideDefault) ==
           kTakeDefault;
}

void ValidationPresenter::ShowValue(edit::FieldRef field, const std::string& decimalText) {
    fields_.SetText(field, decimalText);
}

void ValidationPresenter::FocusField(edit::Page page, edit::FieldRef field) {
    selectPage_(page);
    fields_.Widget(field)->setFocus(Qt::OtherFocusReason);
}

std::string ValidationPresenter::ConfigurationKeyField() const {
    return fields_.Text({edit::FieldKind::ConfigurationKey});
}

}  // namespace tkx::ui
