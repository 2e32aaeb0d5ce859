#pragma once
// A small window for a wait outside the batch run (a sample workbook converted by the office
// suite before capture): a line saying what is awaited, a moving bar and a stop button. It
// appears only when a wait pumps it, so work that never waits shows nothing; Esc and the close
// box press the stop button.
#include <QDialog>
#include <QString>

#include "base/Progress.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace quillo {

class WaitWindow : public QDialog, public Progress {
    Q_OBJECT
public:
    WaitWindow(const QString& what, QWidget* parent);

    QObject* Owner() override { return parentWidget(); }
    void SetRange(int, int) override {}
    void SetPosition(int) override {}
    void SetStatus(const std::string&) override {}
    void PumpMessages() override;
    bool StopRequested() override { return stopRequested_; }
    void ClearStopRequest() override { stopRequested_ = false; }
    void EnableStopButton(bool enable) override;

    QPushButton* StopButton() const { return stopButton_; }

    void reject() override { stopRequested_ = true; }

private:
    bool stopRequested_ = false;
    QLabel* line_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QPushButton* stopButton_ = nullptr;
};

}  // namespace quillo
