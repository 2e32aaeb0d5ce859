#pragma once
// Heading confirmation (dialog 135): shows the counted records and the proposed list heading,
// and asks whether to go on with or without picking records one by one.
#include <QDialog>
#include <functional>
#include <string>

class QLineEdit;
class QPushButton;

namespace quillo {

class Messenger;

class HeadingDialog : public QDialog {
    Q_OBJECT
public:
    // Control ids (also the widgets' object names).
    enum ControlId : int { IdSelectRecords = 1, IdCancel = 2, IdGoOn = 1000, IdHeading = 1002, IdCount = 1003, IdPreview = 1004 };

    // heading is UTF-8. Results: 1 (select records), 0 (go on), 2 (cancel).
    HeadingDialog(Messenger& messenger, std::string heading, int recordCount, QWidget* parent = nullptr);

    // The heading as the user left it (without trimming); unchanged when cancelled.
    const std::string& heading() const { return heading_; }

    void reject() override;  // Esc, the close box and the cancel button: result 2

    // Shows the list's printed pages with the heading as it stands (UTF-8) and returns what the
    // user chose there (PreviewWindow::Choice): to print or save it as a PDF goes on with the run
    // at once, delivering it that way. Unset: the preview button is disabled.
    void SetPreview(std::function<int(QWidget* owner, const std::string& heading)> preview);
    QPushButton* PreviewButton() const { return previewButton_; }

private:
    void Finish(int result);

    Messenger& messenger_;
    std::string heading_;
    QLineEdit* headingEdit_ = nullptr;
    QLineEdit* countEdit_ = nullptr;
    QPushButton* previewButton_ = nullptr;
    std::function<int(QWidget* owner, const std::string& heading)> preview_;
};

}  // namespace quillo
