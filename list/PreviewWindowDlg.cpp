/*
 * Shows the PDFs that a ListPreview makes, page by page, in a PDF view inside a dialog. A timer
 * polls the preview every kPollMs. Poll loads the first-pages PDF as soon as it exists, swaps in
 * the whole list's PDF once it is made, and stops the timer when the worker has ended. The window
 * keeps page_ and fit_ itself: GoToPage clamps the page to what is loaded, and ApplyFit works the
 * zoom out from the page's point size and the viewport. Keys and the wheel reach it through an
 * event filter on the view and its viewport, and done() stops the conversion and stores the
 * placement before the window closes.
 */
#include "list/PreviewWindowDlg.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "base/Failure.h"
#include "base/Messenger.h"
#include "base/StringTable.h"
#include "gui/WindowPlacement.h"

namespace quillo {

namespace {

// How often the window looks at the conversion: soon enough that a page made is a page shown.
constexpr int kPollMs = 50;
// One step of Ctrl+wheel or Ctrl++ / Ctrl+-, and the zoom's bounds.
constexpr double kZoomStep = 1.25;
// Zoom clamps every step, so from 1.0, nine Ctrl+wheel steps upward reach about 7.45 and the
// tenth, at 9.31, is held to 8.0.
constexpr double kZoomMin = 0.1;
constexpr double kZoomMax = 8.0;

// Looks the text up in the string table as UTF-8 and makes a QString of it for the widgets.
QString Text(StringId id) { return QString::fromUtf8(StringText(id)); }

}  // namespace

// Every widget is made before preview_->Start() and UpdateLines(), because UpdateLines reads
// pageLabel_, statusLabel_, busy_ and stopButton_.
PreviewWindow::PreviewWindow(Messenger& messenger, std::unique_ptr<ListPreview> preview, Offer offer, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                          Qt::WindowCloseButtonHint),
      messenger_(messenger), preview_(std::move(preview)) {
    setObjectName("PreviewWindow");
    setWindowTitle(Text(StringId::PreviewTitle));
    setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    setSizeGripEnabled(true);

    auto* bar = new QHBoxLayout;
    // The print and save buttons exist only for Offer::Output, and they only end the dialog with a
    // result. The caller does the printing or saving.
    if (offer == Offer::Output) {
        connect(AddButton(bar, StringId::PreviewPrint, StringId::PreviewPrintName), &QPushButton::clicked, this,
                [this] { done(PrintChosen); });
        connect(AddButton(bar, StringId::PreviewSavePdf, StringId::PreviewSavePdfName), &QPushButton::clicked, this,
                [this] { done(SavePdfChosen); });
    }
    connect(AddButton(bar, StringId::PreviewFitPage, StringId::PreviewFitPageName), &QPushButton::clicked, this,
            [this] { SetFit(Fit::Page); });
    connect(AddButton(bar, StringId::PreviewFitWidth, StringId::PreviewFitWidthName), &QPushButton::clicked, this,
            [this] { SetFit(Fit::Width); });
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName("PreviewPage");
    // The label is wide enough for a five-digit page of a five-digit count, so the bar does not
    // shift as the numbers grow.
    pageLabel_->setMinimumWidth(pageLabel_->fontMetrics().horizontalAdvance(QStringLiteral("00000 / 00000 ページ")));
    pageLabel_->setAlignment(Qt::AlignCenter);
    statusLabel_ = new QLabel(this);
    statusLabel_->setObjectName("PreviewStatus");
    busy_ = new QProgressBar(this);
    busy_->setRange(0, 0);  // the office suite tells nothing of its progress: a busy bar
    busy_->setMaximumWidth(120);
    busy_->setTextVisible(false);
    stopButton_ = new QPushButton(Text(StringId::PreviewStopRest), this);
    stopButton_->setObjectName("PreviewStop");
    stopButton_->setAccessibleName(Text(StringId::PreviewStopRestName));
    stopButton_->setAutoDefault(false);
    connect(stopButton_, &QPushButton::clicked, this, &PreviewWindow::StopRest);
    bar->addWidget(pageLabel_);
    bar->addWidget(statusLabel_, 1);
    bar->addWidget(busy_);
    bar->addWidget(stopButton_);
    connect(AddButton(bar, StringId::PreviewClose, StringId::PreviewCloseName), &QPushButton::clicked, this,
            &PreviewWindow::reject);

    document_ = new QPdfDocument(this);
    view_ = new QPdfView(this);
    view_->setObjectName("PreviewPages");
    view_->setAccessibleName(Text(StringId::PreviewPagesName));
    // In single-page mode with a custom zoom, the window turns the pages itself in GoToPage and
    // works out the fit zoom itself in ApplyFit.
    view_->setPageMode(QPdfView::PageMode::SinglePage);
    view_->setZoomMode(QPdfView::ZoomMode::Custom);
    view_->setBackgroundRole(QPalette::Mid);
    view_->setDocument(document_);
    // The filter on the view catches the paging keys before the scroll area uses them. The filter
    // on the viewport sees its resizes and wheel turns.
    view_->installEventFilter(this);
    view_->viewport()->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(view_, 1);

    // As large as a page at a readable size, within the screen; then where it was last closed.
    QSize size(720, 900);
    // On a screen whose available area is 1280×800, the bound is 1152×720, and boundedTo keeps the
    // smaller of each side, so the size becomes 720×720.
    if (const QScreen* s = screen()) size = size.boundedTo(s->availableGeometry().size() * 0.9);
    resize(size);
    ApplyStoredPlacement(*this, settings::PreviewPlacement);

    poll_ = new QTimer(this);
    poll_->setInterval(kPollMs);
    connect(poll_, &QTimer::timeout, this, &PreviewWindow::Poll);
    // Start may record a failure at once (no folder, or no PDF conversion) without starting a
    // worker. The first timer tick then tells it and closes the window, since nothing is shown.
    preview_->Start();
    poll_->start();
    UpdateLines();
    view_->setFocus();
}

PreviewWindow::~PreviewWindow() {
    // The worker goes before the document that may still read its files.
    if (preview_) preview_->Stop();
}

QPushButton* PreviewWindow::AddButton(QHBoxLayout* bar, StringId text, StringId name) {
    auto* b = new QPushButton(Text(text), this);
    // The object name is "Preview" followed by the number of the text's StringId, so each button's
    // name follows its text.
    b->setObjectName(QStringLiteral("Preview%1").arg(static_cast<int>(text)));
    b->setAccessibleName(Text(name));
    b->setAutoDefault(false);  // Enter never prints by surprise
    bar->addWidget(b);
    return b;
}

// A document that is not loaded, or failed to load, counts as no pages. GoToPage and ApplyFit then
// do nothing.
int PreviewWindow::PagesReady() const { return document_->status() == QPdfDocument::Status::Ready ? document_->pageCount() : 0; }

// This is the whole list's page count, known before any PDF is made, unlike PagesReady.
int PreviewWindow::PageCount() const { return preview_->PageCount(); }

// The whole PDF is loaded once, as soon as it exists. The first-pages PDF is loaded only while
// nothing is shown, so it never replaces the whole list. A failure is told once, and the window
// stays open if a PDF is already on screen.
void PreviewWindow::Poll() {
    const ListPreview::Status s = preview_->Poll();
    if (!s.wholePdf.empty()) {
        if (shownPdf_ != s.wholePdf) Show(s.wholePdf);
    } else if (!s.firstPagesPdf.empty() && shownPdf_.empty()) {
        Show(s.firstPagesPdf);
    }
    if (s.failure && !failureTold_) {
        failureTold_ = true;
        Tell(messenger_, this, *s.failure, StyleStop);
        // Nothing to look at: the window has no more use.
        if (shownPdf_.empty()) {
            done(Closed);
            return;
        }
    }
    // After StopRest the worker has been joined, so this check already sees working as false and
    // the timer stops.
    if (!s.working) poll_->stop();
    UpdateLines();
}

void PreviewWindow::Show(const std::string& pdf) {
    // The whole list takes the place of its first pages at the page on screen.
    document_->load(QString::fromStdString(pdf));
    shownPdf_ = pdf;
    // page_ is kept from the shorter PDF, so a user on page 3 of the first five stays on page 3 of
    // the whole list.
    GoToPage(page_);
}

// The page is clamped to the pages loaded: with 5 ready, GoToPage(7) shows index 4 and
// GoToPage(-1) shows index 0. The fit is applied before the jump, which passes the view's zoom so
// that it is kept. Setting the scroll bar to 0 shows the page from its top.
void PreviewWindow::GoToPage(int page) {
    const int ready = PagesReady();
    if (ready == 0) return;
    page_ = std::clamp(page, 0, ready - 1);
    ApplyFit();
    view_->pageNavigator()->jump(page_, QPointF(), view_->zoomFactor());
    view_->verticalScrollBar()->setValue(0);
    UpdateLines();
}

// Stop joins the worker, so the Poll after it sees the final status: stopped, and no longer
// working.
void PreviewWindow::StopRest() {
    preview_->Stop();
    Poll();
}

// Any zoom by hand leaves fitting, so later resizes and page turns keep the user's factor.
void PreviewWindow::Zoom(double factor) {
    fit_ = Fit::Zoomed;
    view_->setZoomFactor(std::clamp(view_->zoomFactor() * factor, kZoomMin, kZoomMax));
}

void PreviewWindow::SetFit(Fit fit) {
    fit_ = fit;
    ApplyFit();
}

void PreviewWindow::ApplyFit() {
    if (fit_ == Fit::Zoomed || PagesReady() == 0) return;
    // The view draws a point as logicalDpi / 72 pixels at zoom 1, inside its document margins.
    const QSizeF points = document_->pagePointSize(page_);
    const double pixelsPerPoint = view_->logicalDpiX() / 72.0;
    const QMargins m = view_->documentMargins();
    const QSize room = view_->viewport()->size() - QSize(m.left() + m.right(), m.top() + m.bottom());
    if (points.isEmpty() || room.width() <= 0 || room.height() <= 0) return;
    // For an A4 page (595×842 points) at 96 dpi (1.333 pixels per point) in a room of 680×760
    // pixels, across = 680 / 793.3 = 0.857 and down = 760 / 1122.7 = 0.677. Page takes 0.677 and
    // Width takes 0.857.
    const double across = room.width() / (points.width() * pixelsPerPoint);
    const double down = room.height() / (points.height() * pixelsPerPoint);
    const double z = std::clamp(fit_ == Fit::Page ? std::min(across, down) : across, kZoomMin, kZoomMax);
    // A change under 0.001 is skipped, so a resize that ends at the same fit leaves the zoom as it
    // is.
    if (std::abs(z - view_->zoomFactor()) > 1e-3) view_->setZoomFactor(z);
}

// UpdateLines reads the status itself, so the constructor and GoToPage can call it as well as
// Poll. The status line speaks only while the whole list is missing. It says the first pages are
// being made, or the rest is being made with N pages ready, or, once the worker has ended, that
// only N pages were made.
void PreviewWindow::UpdateLines() {
    const ListPreview::Status s = preview_->Poll();
    const int ready = PagesReady();
    // The page shown is 1-based, or 0 when nothing is loaded. The total is the whole list's count
    // even while only the first pages are loaded.
    pageLabel_->setText(Text(StringId::PreviewPageOf).arg(ready ? page_ + 1 : 0).arg(PageCount()));
    const bool whole = !s.wholePdf.empty();
    QString status;
    if (!whole && s.working)
        status = ready ? Text(StringId::PreviewMakingRest).arg(ready) : Text(StringId::PreviewMakingFirst);
    else if (!whole && ready)
        status = Text(StringId::PreviewStopped).arg(ready);
    statusLabel_->setText(status);
    // The busy bar and the stop button show only while the worker runs.
    busy_->setVisible(s.working);
    stopButton_->setVisible(s.working);
}

// Every close comes here, reject included, so the placement is stored whichever button or key ends
// the window.
void PreviewWindow::done(int result) {
    // The conversion is ended before the run goes on: printing and the PDF convert again.
    preview_->Stop();
    poll_->stop();
    StoreWindowPlacement(*this, settings::PreviewPlacement);
    QDialog::done(result);
}

// The paging keys pressed on the view or its viewport go to keyPressEvent and are eaten, so the
// view does not scroll with them instead.
bool PreviewWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            keyPressEvent(key);
            return true;
        default: break;
        }
    }
    // A window made larger or smaller, or a scroll bar come or gone, sizes the page again.
    if (event->type() == QEvent::Resize && watched == view_->viewport()) ApplyFit();
    if (event->type() == QEvent::Wheel && watched == view_->viewport()) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const int dy = wheel->angleDelta().y();
        // A purely horizontal turn is left to the view.
        if (dy == 0) return false;
        if (wheel->modifiers() & Qt::ControlModifier) {
            Zoom(dy > 0 ? kZoomStep : 1 / kZoomStep);
            return true;
        }
        // The page scrolls first; at its end the wheel turns to the next or previous page.
        QScrollBar* sb = view_->verticalScrollBar();
        // Scrolling down at the bottom turns the page only when a next page is loaded. On the last
        // loaded page the event goes on to the view.
        if (dy < 0 && sb->value() >= sb->maximum() && page_ + 1 < PagesReady()) {
            GoToPage(page_ + 1);
            return true;
        }
        if (dy > 0 && sb->value() <= sb->minimum() && page_ > 0) {
            GoToPage(page_ - 1);
            // The previous page is shown from its bottom, so turning the wheel upward keeps
            // reading backwards without a jump.
            sb->setValue(sb->maximum());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Out-of-range requests are left to GoToPage: PageDown on the last page stays there, and End with
// nothing loaded asks for -1, which GoToPage ignores.
void PreviewWindow::keyPressEvent(QKeyEvent* event) {
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_PageUp: GoToPage(page_ - 1); return;
    case Qt::Key_PageDown: GoToPage(page_ + 1); return;
    case Qt::Key_Home: GoToPage(0); return;
    case Qt::Key_End: GoToPage(PagesReady() - 1); return;
    case Qt::Key_Plus:
    // Ctrl with '=' zooms in, as Ctrl with '+' does.
    case Qt::Key_Equal:
        if (ctrl) {
            Zoom(kZoomStep);
            return;
        }
        break;
    case Qt::Key_Minus:
        if (ctrl) {
            Zoom(1 / kZoomStep);
            return;
        }
        break;
    default: break;
    }
    // Unhandled keys, Esc among them, go to QDialog. Its Esc calls reject, which ends in
    // done(Closed).
    QDialog::keyPressEvent(event);
}

}  // namespace quillo
