/*
 * Builds a fixed-size dialog laid out in dialog units and keeps it hidden until the first pump.
 * The stop button and reject only raise a flag, which the waiting code reads through StopRequested
 * and resets with ClearStopRequest. Range, position and status calls are ignored because the bar
 * only moves.
 */
#include "gui/WaitWindow.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "gui/DialogUnits.h"

namespace quillo {

WaitWindow::WaitWindow(const QString& what, QWidget* parent) : QDialog(parent) {
    setObjectName("WaitWindow");
    setWindowTitle(QStringLiteral("クイロ"));
    setWindowModality(Qt::WindowModal);
    setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    const DialogBaseUnits du = BaseUnitsOf(font());
    setFixedSize(DialogRectToPixels(du, 0, 0, 200, 60).size());
    line_ = PlaceControl(new QLabel(what, this), du, 10, 8, 180, 10);
    bar_ = PlaceControl(new QProgressBar(this), du, 10, 22, 180, 10);
    bar_->setRange(0, 0);  // moving: the length of the wait is not known
    bar_->setTextVisible(false);
    stopButton_ = PlaceControl(new QPushButton(QStringLiteral("途中終了(&C)"), this), du, 65, 38, 70, 16);
    stopButton_->setAutoDefault(false);
    // The click only records the request; the window stays open until its waiter acts on it.
    connect(stopButton_, &QPushButton::clicked, this, [this] { stopRequested_ = true; });
}

void WaitWindow::PumpMessages() {
    if (!isVisible()) show();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void WaitWindow::EnableStopButton(bool enable) { stopButton_->setEnabled(enable); }

}  // namespace quillo
