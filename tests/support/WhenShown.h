#pragma once
// Acts on a window that a modal loop opens: the test cannot go on past exec(), so it looks for
// the window from the event loop.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace quillo::test {

// Calls `act` with the first top-level widget of type T once it is shown (polling the event
// loop), at most once.
template <class T>
void WhenShown(std::function<void(T*)> act) {
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) {
                poll->stop();
                poll->deleteLater();
                act(t);
                return;
            }
        }
    });
    poll->start();
}

}  // namespace quillo::test
