#include "batch/ProgressWindowDlg.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimerEvent>
#include <cstdlib>
#include <exception>
#include <new>

#include "base/Failure.h"
#include "base/AppName.h"
#include "gui/DialogUnits.h"
#include "base/Messenger.h"
#include "base/StringTable.h"
#include "base/WaitCursor.h"
#include "batch/HeadingDlg.h"
#include "batch/RecordSelectionDlg.h"
#include "gui/Images.h"
#include "list/PreviewWindowDlg.h"
#include "office/DesktopSession.h"
#include "office/NoticeLaunch.h"

namespace quillo {

ProgressWindow::ProgressWindow(Messenger& messenger, RunInput input, std::string programFolder, QWidget* parent)
    : QDialog(parent), messenger_(messenger), input_(std::move(input)), programFolder_(std::move(programFolder)),
      heading_(input_.heading) {
    setObjectName("ProgressWindow");
    setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    const DialogBaseUnits du = BaseUnitsOf(font());
    setFixedSize(DialogRectToPixels(du, 0, 0, 260, 96).size());

    auto line = [&](int id, int y) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::number(id));
        l->setGeometry(DialogRectToPixels(du, 10, y, 240, 10));
        return l;
    };
    methodLine_ = line(IdMethodLine, 8);
    statusLine_ = line(IdStatusLine, 22);
    countLine_ = line(IdCountLine, 36);
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QString::number(IdProgress));
    bar_->setGeometry(DialogRectToPixels(du, 10, 50, 240, 12));
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    stopButton_ = new QPushButton(QStringLiteral("途中終了(&C)"), this);
    stopButton_->setObjectName(QString::number(IdStop));
    stopButton_->setGeometry(DialogRectToPixels(du, 95, 70, 70, 16));
    stopButton_->setAutoDefault(false);
    connect(stopButton_, &QPushButton::clicked, this, [this] { stopRequested_ = true; });

    // Opening: the stop button waits for the filling of the list; the run starts once the
    // dialog has been shown.
    stopButton_->setEnabled(false);
    setWindowTitle(QStringLiteral("クイロ"));
    setWindowIcon(QIcon(QPixmap::fromImage(images::Icon(images::AppIcon, 32))));
    timerId_ = startTimer(500);
}

ProgressWindow::~ProgressWindow() = default;

void ProgressWindow::SetRange(int low, int high) {
    bar_->setRange(low, std::max(low, high));
    position_ = bar_->value();
}

// The steps report every record, ten thousand times a run; each painting of the bar goes to the
// display server. The bar follows a few times a second, and at the ends of its range.
void ProgressWindow::SetPosition(int pos) {
    position_ = pos;
    if (pos <= bar_->minimum() || pos >= bar_->maximum() || !barClock_.isValid() || barClock_.elapsed() >= kRepaintIntervalMs)
        ShowPosition();
}

void ProgressWindow::ShowPosition() {
    bar_->setValue(position_);
    barClock_.start();
}

void ProgressWindow::SetStatus(const std::string& text) {
    statusLine_->setText(QString::fromStdString(text));
    // A screen reader tells the progress bar's changes with its name: the step under way.
    bar_->setAccessibleName(statusLine_->text());
    statusLine_->repaint();  // the step it names may run without pumping messages
}
void ProgressWindow::RepaintNow() {
    // The uncovered part is announced by the window system; take those notices before painting.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    repaint();
}
// Called before every record while the list is filled: the window's events (its painting, the stop
// button) are taken at once the first time, then a few times a second, which keeps a stop well
// within its second without spending the run on event handling.
void ProgressWindow::PumpMessages() {
    if (pumpClock_.isValid() && pumpClock_.elapsed() < kRepaintIntervalMs) return;
    ShowPosition();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    pumpClock_.start();
}

void ProgressWindow::EnableStopButton(bool enable) {
    stopButton_->setEnabled(enable);
    pumpClock_.invalidate();
}

void ProgressWindow::reject() {
    // Esc and the close box would end the dialog under a run that is still working: while the
    // stop button is live they press it, otherwise they do nothing. Once the run has ended (after
    // an error that left the dialog open) closing is allowed.
    if (running_) {
        if (stopButton_->isEnabled()) stopRequested_ = true;
        return;
    }
    QDialog::reject();
}

std::string ProgressWindow::AskSaveFile(const std::string& refusedFile) {
    // The same name, offered in the home folder: the refused folder is known not to take it.
    const QString name = QFileInfo(QString::fromStdString(refusedFile)).fileName();
    const QString suffix = QFileInfo(name).suffix();
    const QString filter = QStringLiteral("*.") + suffix;
    QString chosen = QFileDialog::getSaveFileName(this, QString::fromStdString(StringText(StringId::SaveElsewhereTitle)),
                                                  QDir::home().filePath(name), filter);
    if (chosen.isEmpty()) return {};
    if (!chosen.endsWith(QLatin1Char('.') + suffix, Qt::CaseInsensitive)) chosen += QLatin1Char('.') + suffix;
    RepaintNow();
    return QFile::encodeName(chosen).toStdString();
}

int ProgressWindow::ShowPreview(QWidget* owner, const std::string& heading) {
    if (!run_ || !request_) return PreviewWindow::Closed;
    PreviewLists lists;
    {
        // Reading and building pump no messages: a second or so for the longest lists.
        WaitCursor wait;
        if (!run_->BuildPreview(heading, lists)) return PreviewWindow::Closed;
    }
    auto preview = std::make_unique<ListPreview>(request_->hooks.delivery, std::move(lists));
    const QDateTime printTime = preview->PrintTime();
    PreviewWindow window(messenger_, std::move(preview), PreviewWindow::Offer::Output, owner);
    const int choice = window.exec();
    if (choice == PreviewWindow::PrintChosen) run_->DeliverAsPreviewed(OutputMethod::PrintOnly, printTime);
    if (choice == PreviewWindow::SavePdfChosen) run_->DeliverAsPreviewed(OutputMethod::SaveAsPdf, printTime);
    return choice;
}

void ProgressWindow::timerEvent(QTimerEvent* e) {
    if (e->timerId() != timerId_) {
        QDialog::timerEvent(e);
        return;
    }
    killTimer(timerId_);
    timerId_ = 0;
    Run();
}

BatchHooks ProgressWindow::RunHooks() {
    BatchHooks hooks;
    hooks.confirmHeading = confirmHeading;
    if (!hooks.confirmHeading) {
        // Test hook: QUILLO_HEADING_ANSWER (0, 1 or 2) answers the heading dialog unseen.
        if (const char* a = std::getenv("QUILLO_HEADING_ANSWER"); a && *a) {
            const int answer = std::atoi(a);
            hooks.confirmHeading = [answer](std::string&, int) { return answer; };
        } else {
            hooks.confirmHeading = [this](std::string& heading, int count) {
                HeadingDialog dlg(messenger_, heading, count, this);
                dlg.SetPreview([this](QWidget* owner, const std::string& h) { return ShowPreview(owner, h); });
                const int r = dlg.exec();
                if (r != HeadingCancel) heading = dlg.heading();
                return r;
            };
        }
    }
    hooks.selectRecords = selectRecords;
    if (!hooks.selectRecords) {
        // Asked only while the run is going, when the request is there.
        hooks.selectRecords = [this](RecordTable& table) {
            RecordSelectionDialog dlg(messenger_, table, request_->tpl, this);
            return dlg.exec() == QDialog::Accepted;
        };
    }
    // The dialogs closed over this window leave their picture on it until it is painted again,
    // and reading and sorting pump no messages: paint it before the work goes on.
    hooks.confirmHeading = [this, ask = std::move(hooks.confirmHeading)](std::string& heading, int count) {
        const int answer = ask(heading, count);
        RepaintNow();
        return answer;
    };
    hooks.selectRecords = [this, select = std::move(hooks.selectRecords)](RecordTable& table) {
        const bool chosen = select(table);
        RepaintNow();
        return chosen;
    };
    hooks.setMethodLine = [this](const std::string& t) {
        methodLine_->setText(QString::fromStdString(t));
        setAccessibleDescription(methodLine_->text());
    };
    hooks.setCountLine = [this](const std::string& t) {
        countLine_->setText(QString::fromStdString(t));
        bar_->setAccessibleDescription(countLine_->text());
    };
    hooks.setWaitCursor = [this](bool on) {
        if (on)
            setCursor(Qt::WaitCursor);
        else
            unsetCursor();
    };
    hooks.delivery = delivery ? delivery : DesktopDelivery();
    hooks.listSaved = listSaved ? listSaved : [this](const std::string& savedFile) {
        LaunchSavedListNotice(programFolder_ + NoticeHelperName, savedFile);
    };

    hooks.chooseSaveFile = chooseSaveFile ? chooseSaveFile : [this](const std::string& refused) { return AskSaveFile(refused); };
    return hooks;
}

void ProgressWindow::Run() {
    running_ = true;
    BatchEnd refused = BatchEnd::NoTemplateName;
    try {
        request_ = RequestFromSettings(input_, RunHooks(), messenger_, this, refused);
    } catch (const std::bad_alloc&) {
        messenger_.ShowMessage(this, "", StringId::OutOfMemory, StyleStop);
        refused = BatchEnd::TableNotAllocated;
    }
    if (!request_) {
        running_ = false;
        end_ = refused;
        settingsWatch_.Tell(messenger_, this);
        done(BatchResultCancel);
        return;
    }
    BatchRun run(messenger_, *this, *request_);
    run_ = &run;
    struct Forget {
        BatchRun*& run;
        ~Forget() { run = nullptr; }
    } forget{run_};
    try {
        run.Run();
    } catch (...) {
        // The run is abandoned where it failed; once the user has read why, the window closes and
        // the process ends, which frees the lock for the next drop.
        running_ = false;
        end_ = run.End();
        heading_ = run.Heading();
        stopButton_->setEnabled(false);
        SetStatus({});
        failure_ = TellCaughtFailure(messenger_, this);
        settingsWatch_.Tell(messenger_, this);
        done(BatchResultCancel);
        return;
    }
    running_ = false;
    end_ = run.End();
    heading_ = run.Heading();
    settingsWatch_.Tell(messenger_, this);
    done(BatchResultOk);
}

}  // namespace quillo
