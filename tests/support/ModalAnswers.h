// Answers the modal windows that a command opens, one after the other, while the command runs:
// each window is recorded (title and label texts) and then answered by the next action.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

namespace tkx::test {

struct SeenWindow {
    std::string title;
    std::vector<std::string> texts;           // label texts, in creation order
    std::vector<std::string> visibleButtons;  // object names
    std::string focused;                      // object name of the focused control
};

class ModalAnswers {
public:
    using Action = std::function<void(QDialog&)>;

    // Presses the button with this object name.
    static Action Press(const char* name) {
        return
            [name](QDialog& d) { d.findChild<QPushButton*>(QString::fromLatin1(name))->click(); };
    }
    // Presses Esc in the window.
    static Action Escape() {
        return [](QDialog& d) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&d, &press);
        };
    }
    // Closes the window by its frame.
    static Action Close() {
        return [](QDialog& d) { d.close(); };
    }

    explicit ModalAnswers(std::vector<Action> actions) : actions_(std::move(actions)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }

    const std::vector<SeenWindow>& seen() const { return seen_; }

private:
    void Poll() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // A window is marked while answered; the next one may take the same address.
        if (dialog == nullptr || !dialog->isVisible() || dialog->property(kAnswered).toBool()) {
            return;
        }
        dialog->setProperty(kAnswered, true);
        // A dialog that is shown again (the key dialog) is answered again.
        QObject::connect(
            dialog, &QDialog::finished, dialog, [dialog] { dialog->setProperty(kAnswered, false); },
            Qt::SingleShotConnection);
        SeenWindow window{dialog->windowTitle().toStdString(), {}, {}, {}};
        for (const QLabel* label : dialog->findChildren<QLabel*>()) {
            window.texts.push_back(label->text().toStdString());
        }
        for (const QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->isVisible())
                window.visibleButtons.push_back(button->objectName().toStdString());
        }
        // The control that has, or gets once the window is active, the keyboard focus.
        if (const QWidget* focus = dialog->focusWidget()) {
            window.focused = focus->objectName().toStdString();
        }
        seen_.push_back(window);
        if (next_ < actions_.size()) {
            actions_[next_++](*dialog);
        } else {
            dialog->close();  // more windows than expected: the test sees them in seen()
        }
    }

    std::vector<Action> actions_;
    std::size_t next_ = 0;
    std::vector<SeenWindow> seen_;
    QTimer timer_;
    static constexpr const char* kAnswered = "tkxAnswered";
};

}  // namespace tkx::test
