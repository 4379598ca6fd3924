// The key dialog of encrypted configuration files, `DialogSetKeyConfig`: one field for a key of up
// to 32 Latin letters, digits and blanks. It keeps the key last entered, program-wide, which the
// open paths try first at every later opening.
#pragma once

#include <QDialog>
#include <string>

#include "edit/OpenEncrypted.h"

class QLabel;
class QPushButton;

namespace tkx::toolkit {
class MaskedEdit;
}

namespace tkx::ui {

// The dialog's results: a key accepted, or refused ("Отказаться", Esc). Closing it otherwise
// gives neither.
inline constexpr int kKeyAccepted = 1;
inline constexpr int kKeyRefused = 2;

class DialogSetKeyConfig : public QDialog {
public:
    // `lastEntered`: the key last entered, written when a key is accepted.
    DialogSetKeyConfig(QWidget* owner, std::string& lastEntered);

    // The form the open procedure puts the dialog in: the key caption hidden, the wrong-key note
    // shown, the window 179 pixels high.
    void UseOpeningForm();
    void ShowWrongKeyNote(bool shown);

    // Shows the dialog modally with the key last entered in the field.
    int Ask();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void AcceptKey();

    std::string& lastEntered_;
    QLabel* keyCaption_ = nullptr;
    QLabel* wrongKeyNote_ = nullptr;
    toolkit::MaskedEdit* keyField_ = nullptr;
    QPushButton* accept_ = nullptr;
    QPushButton* refuse_ = nullptr;
};

// The open procedure's view of the key dialog and the error window, over one dialog in its
// opening form for the whole opening.
class KeyDialogPrompt : public edit::KeyPrompt {
public:
    KeyDialogPrompt(QWidget* owner, std::string& lastEntered);

    const std::string& LastEntered() const override { return lastEntered_; }
    void ShowWrongKeyNote(bool shown) override { dialog_.ShowWrongKeyNote(shown); }
    bool Ask() override { return dialog_.Ask() == kKeyAccepted; }
    void ShowError(const edit::OpenMessage& message) override;

private:
    QWidget* owner_;
    std::string& lastEntered_;
    DialogSetKeyConfig dialog_;
};

}  // namespace tkx::ui
