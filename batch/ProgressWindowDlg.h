#pragma once
// The progress dialog of a batch run (dialog 134): three text lines, a progress bar and the
// stop button. It opens, and 500 ms later its timer starts the run (BatchRun); it closes itself
// when the run ends.
#include <QDialog>
#include <QElapsedTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/Progress.h"
#include "base/SettingsWriteWatch.h"
#include "batch/BatchRun.h"
#include "batch/ListRequest.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace quillo {

class Messenger;

class ProgressWindow : public QDialog, public Progress {
    Q_OBJECT
public:
    // Control ids (also the widgets' object names).
    enum ControlId : int { IdStop = 1000, IdMethodLine = 1006, IdStatusLine = 1007, IdCountLine = 1009, IdProgress = 1010 };

    // input: the dropped files and the default list heading; programFolder: where the helper
    // that tells of a saved list lies.
    ProgressWindow(Messenger& messenger, RunInput input, std::string programFolder, QWidget* parent = nullptr);
    ~ProgressWindow() override;

    // Replace the two dialogs of the run and the list's delivery (tests); unset ones use the real
    // dialogs and the desktop's delivery.
    std::function<int(std::string& heading, int recordCount)> confirmHeading;
    std::function<bool(RecordTable& table)> selectRecords;
    std::shared_ptr<WorkbookDelivery> delivery;
    // Told the name of a saved list; unset: the desktop's notice of it.
    std::function<void(const std::string& savedFile)> listSaved;
    // Asked for another file after a refused save; unset: the file dialog.
    std::function<std::string(const std::string& refusedFile)> chooseSaveFile;

    // Progress
    QObject* Owner() override { return this; }
    void SetRange(int low, int high) override;
    void SetPosition(int pos) override;
    void SetStatus(const std::string& text) override;
    void PumpMessages() override;
    bool StopRequested() override { return stopRequested_; }
    void ClearStopRequest() override { stopRequested_ = false; }
    void EnableStopButton(bool enable) override;

    // How the run ended (after the dialog has closed), the confirmed heading, and the run's
    // failure as it was told when an error escaped the list generator.
    BatchEnd End() const { return end_; }
    const std::string& Heading() const { return heading_; }
    const std::string& FailureTold() const { return failure_; }
    bool Running() const { return running_; }

    QLabel* MethodLine() const { return methodLine_; }
    QLabel* StatusLine() const { return statusLine_; }
    QLabel* CountLine() const { return countLine_; }
    QProgressBar* Bar() const { return bar_; }
    QPushButton* StopButton() const { return stopButton_; }

    // The preview offered by the heading dialog (`owner`): the list of the run going on, with
    // `heading`; returns the preview window's choice (PreviewWindow::Choice), which the run then
    // follows. Only while the heading is confirmed.
    int ShowPreview(QWidget* owner, const std::string& heading);

    void reject() override;

protected:
    void timerEvent(QTimerEvent* e) override;

private:
    // The hooks of the run: the tests' where set, else the real dialogs, the desktop session and
    // the notice of a saved list.
    BatchHooks RunHooks();
    void Run();
    void RepaintNow();  // paints the whole window at once
    void ShowPosition();  // the bar to the last position reported

    static constexpr qint64 kRepaintIntervalMs = 100;
    // The file dialog that saves a refused list elsewhere (empty: cancelled).
    std::string AskSaveFile(const std::string& refusedFile);

    Messenger& messenger_;
    SettingsWriteWatch settingsWatch_;
    RunInput input_;
    std::string programFolder_;
    std::optional<ListRequest> request_;  // made when the run starts
    BatchRun* run_ = nullptr;             // the run going on
    std::string heading_;
    int timerId_ = 0;
    int position_ = 0;          // the last position reported; the bar may show an earlier one
    QElapsedTimer barClock_;    // since the bar was last painted
    QElapsedTimer pumpClock_;   // since the events were last taken while filling
    bool stopRequested_ = false;
    bool running_ = false;
    BatchEnd end_ = BatchEnd::NoTemplateName;
    std::string failure_;
    QLabel* methodLine_ = nullptr;
    QLabel* statusLine_ = nullptr;
    QLabel* countLine_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QPushButton* stopButton_ = nullptr;
};

}  // namespace quillo
