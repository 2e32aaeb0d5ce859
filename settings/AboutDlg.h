#pragma once
// The version box (dialog 100): the program's icon and name, and its version history, newest
// first. "確認 (&Y)" closes it.
#include <QDialog>

class QPlainTextEdit;

namespace quillo {

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int DialogId = 100;

    explicit CAboutDlg(QWidget* parent = nullptr);

    // The history edit (1003).
    const QPlainTextEdit* History() const { return history_; }

private:
    QPlainTextEdit* history_ = nullptr;
};

}  // namespace quillo
