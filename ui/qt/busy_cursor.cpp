#include "ui/busy_cursor.h"

#include <QApplication>
#include <QCursor>

namespace vexlor::ui {
namespace {

// Qt keeps override cursors on a stack; every scope pushes at most one and pops what it pushed.
bool Push(Qt::CursorShape shape) {
    if (!QGuiApplication::instance())
        return false;
    QGuiApplication::setOverrideCursor(QCursor(shape));
    return true;
}

void Pop(bool pushed) {
    if (pushed && QGuiApplication::instance())
        QGuiApplication::restoreOverrideCursor();
}

} // namespace

BusyCursor::BusyCursor() : pushed_(Push(Qt::WaitCursor)) {}

BusyCursor::~BusyCursor() {
    Pop(pushed_);
}

NormalCursor::NormalCursor()
    : pushed_(QGuiApplication::instance() && QGuiApplication::overrideCursor() && Push(Qt::ArrowCursor)) {}

NormalCursor::~NormalCursor() {
    Pop(pushed_);
}

bool IsBusyCursorShown() {
    if (!QGuiApplication::instance())
        return false;
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

} // namespace vexlor::ui
