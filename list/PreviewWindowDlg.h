#pragma once
// The preview of a list's printed pages: the PDF that printing and the PDF output make (see
// ListPreview), shown page by page while the rest of it is made. From the run it offers to print
// the list or save it as a PDF; from the template editor it only shows.
//
// Keys: PageUp / PageDown and the wheel turn the pages (the wheel scrolls first when the page is
// larger than the window), Home / End go to the first and last page, Ctrl+wheel and Ctrl++ /
// Ctrl+- zoom, and every button has its mnemonic; Esc closes. The window reopens where and as
// large as it was closed, as the record selection does.
#include <QDialog>

#include <memory>

#include "list/ListPreview.h"

class QHBoxLayout;
class QLabel;
class QPdfDocument;
class QPdfView;
class QProgressBar;
class QPushButton;
class QTimer;

namespace quillo {

class Messenger;

class PreviewWindow : public QDialog {
    Q_OBJECT
public:
    // Results of exec().
    enum Choice : int { Closed = 0, PrintChosen = 1, SavePdfChosen = 2 };
    // How the page is sized: the whole page in the window, its width across the window, or the
    // zoom the user set.
    enum class Fit { Page, Width, Zoomed };
    // Whether the window offers the list's output (印刷, PDFで保存) or only shows it.
    enum class Offer { Output, ShowOnly };

    // Takes the preview over and starts it.
    PreviewWindow(Messenger& messenger, std::unique_ptr<ListPreview> preview, Offer offer, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    // The page on screen (0-based), the pages that can be shown now, and the list's pages.
    int CurrentPage() const { return page_; }
    Fit PageFit() const { return fit_; }
    int PagesReady() const;
    int PageCount() const;
    const ListPreview& Preview() const { return *preview_; }
    QPdfView* View() const { return view_; }
    QLabel* PageLabel() const { return pageLabel_; }
    QLabel* StatusLabel() const { return statusLabel_; }
    QPushButton* StopButton() const { return stopButton_; }

    void GoToPage(int page);
    // Stops the rest of the conversion (the pages made stay shown).
    void StopRest();

    void done(int result) override;
    void reject() override { done(Closed); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPushButton* AddButton(QHBoxLayout* bar, StringId text, StringId name);
    void Poll();
    void Show(const std::string& pdf);
    void Zoom(double factor);
    void SetFit(Fit fit);
    // The zoom that sizes the page on screen as fit_ asks, worked out from the page and the
    // window: the view's own fitting waits for a resize and misses a document loaded later.
    void ApplyFit();
    void UpdateLines();

    Messenger& messenger_;
    std::unique_ptr<ListPreview> preview_;
    QPdfDocument* document_ = nullptr;
    QPdfView* view_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    QLabel* statusLabel_ = nullptr;
    QProgressBar* busy_ = nullptr;
    QPushButton* stopButton_ = nullptr;
    QTimer* poll_ = nullptr;
    std::string shownPdf_;
    int page_ = 0;
    Fit fit_ = Fit::Page;
    bool failureTold_ = false;
};

}  // namespace quillo
