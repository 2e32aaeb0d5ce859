#pragma once
// The version box (dialog 100): the program's icon and name, and its version history, newest
// first. "確認 (&Y)" closes it.
#include <QDialog>

class QPlainTextEdit;

namespace quillo {

class VersionBox : public QDialog {
    Q_OBJECT
public:
    static constexpr int DialogId = 100;

    // The controls' ids: each control is named after its id.
    enum ControlId : int {
        IdOk = 1,
        IdHistory = 1003,
    };

    explicit VersionBox(QWidget* parent = nullptr);

    // The history edit (IdHistory).
    const QPlainTextEdit* History() const { return history_; }

private:
    QPlainTextEdit* history_ = nullptr;
};

}  // namespace quillo
