// The program settings dialog "Настройки программы": shows the preferences of `TParamWork`, lets
// the user change them and hands them back only when the dialog is left with "Сохранить".
#pragma once

#include <QDialog>
#include <array>

#include "edit/ProgramSettings.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tkx::exporting {

class Config_Form : public QDialog {
public:
    // The controls are filled from `settings`; the mask controls are enabled only when its mask
    // mode is on.
    Config_Form(QWidget* owner, const edit::TParamWork& settings);

    // The settings as the controls hold them now, over the fields the dialog does not show.
    edit::TParamWork Settings() const;

private:
    void Build();
    void Fill(const edit::TParamWork& settings);
    void ShowExample();
    void BrowseFolder();

    edit::TParamWork shown_;
    QRadioButton* ordinaryMode_ = nullptr;
    QRadioButton* listMode_ = nullptr;
    QLineEdit* folder_ = nullptr;
    QCheckBox* preview_ = nullptr;
    QCheckBox* maskMode_ = nullptr;
    QWidget* maskGroup_ = nullptr;
    QLineEdit* prefix_ = nullptr;
    QLineEdit* delimiter1_ = nullptr;
    QLineEdit* postfix_ = nullptr;
    QLineEdit* delimiter2_ = nullptr;
    std::array<QButtonGroup*, edit::kMaskElements> elements_{};
    QLineEdit* example_ = nullptr;
};

// Shows the dialog modally over its owner. True when it was left with "Сохранить": the settings
// then hold what the dialog showed; otherwise they are left as they were.
bool RunSettingsDialog(QWidget* owner, edit::TParamWork& settings);

}  // namespace tkx::exporting
