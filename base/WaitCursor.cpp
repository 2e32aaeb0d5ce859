/*
 * Calls the show function with true when built and with false when destroyed; the default one sets
 * and restores Qt's override cursor.
 */
#include "base/WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace quillo {

namespace {
void ApplicationWide(bool on) {
    // With no QGuiApplication there is no cursor, so both calls do nothing.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    if (on)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}
}  // namespace

WaitCursor::WaitCursor() : WaitCursor(&ApplicationWide) {}

WaitCursor::WaitCursor(std::function<void(bool on)> show) : show_(std::move(show)) {
    if (show_) show_(true);
}

WaitCursor::~WaitCursor() {
    if (show_) show_(false);
}

}  // namespace quillo
