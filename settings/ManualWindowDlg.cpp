/*
 * Shows the manual PDF in a resizable top-level window. The constructor builds an empty multi-page
 * view that fits pages to its width. Open works out the file's path from the program folder and
 * the title, loads the file and maximises the window. exec runs Open before the modal loop, so a
 * window with nothing to show never appears.
 */
#include "settings/ManualWindowDlg.h"

#include <QFileInfo>
#include <QPdfDocument>
#include <QPdfView>
#include <QScreen>
#include <QVBoxLayout>

#include "base/Messenger.h"
#include "gui/DialogUnits.h"

namespace quillo {

ManualWindow::ManualWindow(Messenger& messenger, std::string programFolder, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                          Qt::WindowCloseButtonHint),
      title(QString::fromUtf8(StringText(StringId::ManualName))),
      messenger_(messenger), programFolder_(std::move(programFolder)) {
    setObjectName("ManualWindow");
    setSizeGripEnabled(true);
    // The starting size is a 317 by 183 dialog-unit rectangle converted with an 8-point font; Open
    // replaces it with the screen's available size.
    resize(DialogRectToPixels(QFont(QStringLiteral("MS Shell Dlg"), 8), 0, 0, 317, 183).size());
    document_ = new QPdfDocument(this);
    view_ = new QPdfView(this);
    view_->setPageMode(QPdfView::PageMode::MultiPage);
    view_->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    view_->setBackgroundRole(QPalette::Mid);  // a light grey page until the manual shows
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
}

ManualWindow::~ManualWindow() = default;

QString ManualWindow::ManualPath() const {
    const std::string& folder = programFolder_;
    // No folder gives no path, and Open then returns false without any message, unlike a missing
    // file.
    if (folder.empty()) return QString();
    // The folder is joined with no separator added, so it must already end with one: a folder
    // ".../prog/" and a title "X" give ".../prog/X.pdf".
    return QString::fromStdString(folder) + title + QStringLiteral(".pdf");
}

bool ManualWindow::Open() {
    const QString path = ManualPath();
    if (path.isEmpty()) return false;
    // Only a regular file passes; a folder of that name is reported as a missing manual.
    if (!QFileInfo(path).isFile()) {
        messenger_.ShowMessage(parentWidget(), "", StringId::ManualMissing, StyleInformation);
        return false;
    }
    // The document is loaded before it is given to the view, and this window, as its parent, owns
    // it.
    document_->load(path);
    view_->setDocument(document_);
    setWindowTitle(title);
    // The screen's size first: a desktop without a window manager would leave a maximised window
    // at its small size, unpainted until it is resized.
    if (const QScreen* s = screen()) resize(s->availableGeometry().size());
    setWindowState(windowState() | Qt::WindowMaximized);
    return true;
}

int ManualWindow::exec() {
    if (!Open()) {
        // The result is set as well, so result() agrees with the returned value even though the
        // modal loop never runs.
        setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

}  // namespace quillo
