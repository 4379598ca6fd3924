/*
 * Shows the sheet's pages through Qt's print preview widget, which asks the SheetJob to paint them
 * on the shared QPrinter whenever it rebuilds its preview. The toolbar buttons move between pages,
 * print on the default printer or change the paper. A page move calls UpdateControls directly, and
 * every rebuilt preview calls it through previewChanged; it sets the enabled buttons and the page
 * text from the widget's current page and page count. The printer and the job are held by
 * reference, so both must outlive the window.
 */
#include "export/PreviewWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolButton>
#include <QVBoxLayout>

#include "export/Printing.h"
#include "ui/MessageWindows.h"

namespace tkx::exporting {

PreviewWindow::PreviewWindow(QWidget* owner, QPrinter& printer, SheetJob& job)
    : QDialog(owner), printer_(printer), job_(job) {
    setWindowTitle(QString::fromUtf8(kDocumentName));
    resize(600, 600);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* toolbar = new QHBoxLayout;
    toolbar->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(toolbar);

    preview_ = new QPrintPreviewWidget(&printer_, this);
    preview_->setObjectName(QStringLiteral("preview"));
    preview_->setViewMode(QPrintPreviewWidget::SinglePageView);
    preview_->fitToWidth();
    layout->addWidget(preview_, 1);
    // The widget calls this each time it rebuilds its pages. The job produces its pages for the
    // printer's current paper, so a changed paper can give a different page count.
    connect(preview_, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* target) { job_.Paint(*target); });
    connect(preview_, &QPrintPreviewWidget::previewChanged, this, [this] { UpdateControls(); });

    first_ = AddButton(toolbar, "firstButton", QStringLiteral("<<"));
    previous_ = AddButton(toolbar, "previousButton", QStringLiteral("<"));
    next_ = AddButton(toolbar, "nextButton", QStringLiteral(">"));
    last_ = AddButton(toolbar, "lastButton", QStringLiteral(">>"));
    print_ = AddButton(toolbar, "printButton", QStringLiteral(" Print"));
    QToolButton* setup = AddButton(toolbar, "setupButton", QStringLiteral("Setup"));
    QToolButton* view = AddButton(toolbar, "viewButton", QStringLiteral("View"));
    QToolButton* close = AddButton(toolbar, "closeButton", QStringLiteral("Close"));
    pageText_ = new QLabel(this);
    pageText_->setObjectName(QStringLiteral("pageText"));
    toolbar->addWidget(pageText_);
    toolbar->addStretch(1);

    connect(first_, &QToolButton::clicked, this, [this] { ShowPage(1); });
    // Going below page 1 or past the last page is kept from happening by UpdateControls, which
    // disables these buttons at the ends.
    connect(previous_, &QToolButton::clicked, this,
            [this] { ShowPage(preview_->currentPage() - 1); });
    connect(next_, &QToolButton::clicked, this, [this] { ShowPage(preview_->currentPage() + 1); });
    connect(last_, &QToolButton::clicked, this, [this] { ShowPage(preview_->pageCount()); });
    connect(print_, &QToolButton::clicked, this, [this] { PrintAll(); });
    connect(setup, &QToolButton::clicked, this, [this] { PageSetup(); });
    connect(close, &QToolButton::clicked, this, &QDialog::reject);

    auto* scales = new QMenu(view);
    scales->setObjectName(QStringLiteral("viewMenu"));
    // The menu opens on a plain click because the button's popup mode is InstantPopup. Each action
    // changes only the scale, not the pages.
    scales->addAction(QStringLiteral("Fit &Height"), preview_, &QPrintPreviewWidget::fitInView);
    scales->addAction(QStringLiteral("Fit &Width"), preview_, &QPrintPreviewWidget::fitToWidth);
    scales->addAction(QStringLiteral("&1:1"), this, [this] { preview_->setZoomFactor(1.0); });
    view->setMenu(scales);
    view->setPopupMode(QToolButton::InstantPopup);

    // The pages are produced now, so that the window opens on page 1 with its controls set.
    preview_->updatePreview();
    UpdateControls();
}

QToolButton* PreviewWindow::AddButton(QHBoxLayout* toolbar, const char* name,
                                      const QString& caption) {
    auto* button = new QToolButton(this);
    button->setText(caption);
    toolbar->addWidget(button);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

QString PreviewWindow::PageText() const {
    const int count = preview_->pageCount();
    // A preview with no pages gives an empty label rather than "Page 0 from 0".
    if (count <= 0) return {};
    return QStringLiteral("Page %1 from %2 ").arg(preview_->currentPage()).arg(count);
}

void PreviewWindow::ShowPage(int page) {
    preview_->setCurrentPage(page);
    UpdateControls();
}

// With 3 pages, on page 1 "<<" and "<" are disabled while ">" and ">>" are enabled; on page 3 it
// is the reverse. With a single page, all four are disabled. Print needs at least one page.
void PreviewWindow::UpdateControls() {
    const int count = preview_->pageCount();
    const int current = preview_->currentPage();
    first_->setEnabled(current > 1);
    previous_->setEnabled(current > 1);
    next_->setEnabled(current < count);
    last_->setEnabled(current < count);
    print_->setEnabled(count > 0);
    pageText_->setText(PageText());
}

void PreviewWindow::PrintAll() {
    // This prints on the default printer with no printer dialog. A failure shows the error window,
    // but the preview stays open.
    if (const auto problem = PrintOnDefaultPrinter(printer_, job_)) {
        ui::ShowErrorWindow(this, problem->error, problem->recommendation, true);
    }
    // Printing pointed the printer at the default printer: show the pages for it.
    preview_->updatePreview();
}

void PreviewWindow::PageSetup() {
    QPageSetupDialog dialog(&printer_, this);
    if (dialog.exec() == QDialog::Accepted) {
        // Full-page mode is set again after the dialog, as SetUpPrinter sets it, so that the sheet
        // is still drawn on the whole paper; the preview is then rebuilt for the chosen paper.
        printer_.setFullPage(true);
        preview_->updatePreview();
    }
}

}  // namespace tkx::exporting
