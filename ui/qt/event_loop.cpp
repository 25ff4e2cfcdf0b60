/*
 * Puts work on Qt's event loop and runs that loop from inside a caller: tasks are single-shot
 * timers on the application object, dropped when there is none, and the waiting functions deliver
 * them before they return.
 */
#include "ui/event_loop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>

namespace vexlor::ui {

void PostTask(std::function<void()> fn) {
    if (QCoreApplication *app = QCoreApplication::instance())
        QTimer::singleShot(0, app, std::move(fn));
}

void PostTaskAfter(int delayMs, std::function<void()> fn) {
    if (QCoreApplication *app = QCoreApplication::instance())
        QTimer::singleShot(std::max(delayMs, 0), app, std::move(fn));
}

void ProcessWaitingEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void ProcessEventsFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(std::max(ms, 0), &loop, &QEventLoop::quit);
    loop.exec();
}

bool ProcessEventsUntil(const std::function<bool()> &condition, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        // With timeoutMs 0 a condition that is false at first is asked once more, and no event
        // runs in between.
        if (clock.elapsed() >= timeoutMs)
            return condition();
        ProcessEventsFor(5);
    }
    return true;
}

} // namespace vexlor::ui
