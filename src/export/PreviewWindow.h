// The print preview: one page at a time in a scrollable area under a toolbar of eight buttons
// ("<<", "<", ">", ">>", " Print", "Setup", "View", "Close") and the page text. Modal, titled
// with the sheet's document name.
#pragma once

#include <QDialog>

class QHBoxLayout;
class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QToolButton;

namespace tkx::exporting {

class SheetJob;

class PreviewWindow : public QDialog {
public:
    PreviewWindow(QWidget* owner, QPrinter& printer, SheetJob& job);

    // "Page N from M " for the current page; empty when there are no pages.
    QString PageText() const;

private:
    QToolButton* AddButton(QHBoxLayout* toolbar, const char* name, const QString& caption);
    void ShowPage(int page);
    void UpdateControls();
    void PrintAll();
    void PageSetup();

    QPrinter& printer_;
    SheetJob& job_;
    QPrintPreviewWidget* preview_ = nullptr;
    QToolButton* first_ = nullptr;
    QToolButton* previous_ = nullptr;
    QToolButton* next_ = nullptr;
    QToolButton* last_ = nullptr;
    QToolButton* print_ = nullptr;
    QLabel* pageText_ = nullptr;
};

}  // namespace tkx::exporting
