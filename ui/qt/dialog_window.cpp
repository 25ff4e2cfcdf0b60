#include "ui/qt/dialog_window.h"

#include "ui/popup_menu.h"
#include "ui/qt/dialog_impl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimerEvent>
#include <QToolTip>
#include <QVariant>

namespace vexlor::ui::qt {
namespace {

const char *const kIndexProperty = "vexlorTemplateIndex";

const QEvent::Type kTickEventType = static_cast<QEvent::Type>(QEvent::registerEventType());

} // namespace

class TimerTickEvent : public QEvent {
  public:
    TimerTickEvent(int id, unsigned gen) : QEvent(kTickEventType), timerId(id), generation(gen) {}
    int timerId;
    unsigned generation;
};

namespace {

// The owner of a new window: the active window when it is one of the layer's dialogs and takes input,
// as on Windows. An owned window stays usable while its owner runs modally (a window that is not modal,
// opened from the main window) and has no task-bar entry of its own.
QWidget *OwnerWindow() {
    QWidget *active = QApplication::activeWindow();
    return dynamic_cast<DialogWindow *>(active) && active->isEnabled() ? active : nullptr;
}

} // namespace

DialogWindow::DialogWindow(Dialog &dialog) : QDialog(OwnerWindow()), dialog_(dialog) {}

DialogWindow::~DialogWindow() {
    // An owned window goes with its owner: its dialog then forgets the window as DestroyWindow does.
    Dialog::Impl &d = dialog_.impl();
    if (d.window != this)
        return;
    d.window = nullptr;
    d.timers.clear();
    d.controls.clear();
    d.byId.clear();
    d.radioGroup.clear();
    d.captions.clear();
}

void DialogWindow::Watch(QObject *object, std::size_t index) {
    object->setProperty(kIndexProperty, QVariant::fromValue(static_cast<qulonglong>(index)));
    object->installEventFilter(this);
}

void DialogWindow::reject() {
    dialog_.impl().Command(kIdCancel);
}

// The Menu key and Shift+F10 ask the focused control for its context menu, as the platform's keyboard
// does; a control without a menu of its own passes the request on to the window.
static bool IsContextMenuKey(const QKeyEvent &key) {
    return key.key() == Qt::Key_Menu || (key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier);
}

bool DialogWindow::HandleKey(QKeyEvent *key) {
    if (IsContextMenuKey(*key)) {
        QWidget *target = QApplication::focusWidget();
        if (!target || target->window() != this)
            target = this;
        QContextMenuEvent request(QContextMenuEvent::Keyboard, target->rect().center(),
                                  target->mapToGlobal(target->rect().center()));
        QApplication::sendEvent(target, &request);
        return true;
    }
    if (key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F24 && key->modifiers() == Qt::NoModifier) {
        if (const int id = dialog_.impl().FunctionKeyCommand(key->key() - Qt::Key_F1 + 1)) {
            dialog_.impl().Command(id);
            return true;
        }
    }
    if (key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z && key->modifiers() == Qt::ControlModifier) {
        if (const int id = dialog_.impl().ControlKeyCommand(static_cast<char>('A' + key->key() - Qt::Key_A))) {
            dialog_.impl().Command(id);
            return true;
        }
    }
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        dialog_.impl().EnterKey();
        return true;
    case Qt::Key_Escape:
        dialog_.impl().Command(kIdCancel);
        return true;
    default:
        return false;
    }
}

bool DialogWindow::eventFilter(QObject *watched, QEvent *event) {
    const QVariant indexValue = watched->property(kIndexProperty);
    if (!indexValue.isValid())
        return QDialog::eventFilter(watched, event);
    const auto index = static_cast<std::size_t>(indexValue.toULongLong());
    Dialog::Impl &impl = dialog_.impl();
    switch (event->type()) {
    case QEvent::KeyPress:
        if (HandleKey(static_cast<QKeyEvent *>(event)))
            return true;
        break;
    case QEvent::ShortcutOverride: {
        // Keep Enter, Escape and the dialog's Ctrl keys for the dialog rather than for the control's own
        // shortcuts.
        const auto *press = static_cast<QKeyEvent *>(event);
        const int k = press->key();
        const bool controlKey = k >= Qt::Key_A && k <= Qt::Key_Z && press->modifiers() == Qt::ControlModifier &&
                                impl.ControlKeyCommand(static_cast<char>('A' + k - Qt::Key_A)) != 0;
        if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape || controlKey) {
            event->accept();
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
        if (impl.tmpl.controls[index].kind == ControlKind::EditBox)
            impl.Dispatch(impl.tmpl.controls[index].id, Event::SetFocus);
        break;
    case QEvent::ToolTip:
        impl.ShowToolTip(index, static_cast<QHelpEvent *>(event)->globalPos());
        return true;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void DialogWindow::keyPressEvent(QKeyEvent *event) {
    if (!HandleKey(event))
        QDialog::keyPressEvent(event);
}

void DialogWindow::closeEvent(QCloseEvent *event) {
    // The close box is the cancel command; the handler decides whether the window goes.
    event->ignore();
    dialog_.impl().Command(kIdCancel);
}

void DialogWindow::contextMenuEvent(QContextMenuEvent *event) {
    if (dialog_.impl().busy)
        return;
    if (event->reason() == QContextMenuEvent::Keyboard)
        dialog_.OnContextMenu(kKeyboardMenuPosition, kKeyboardMenuPosition);
    else
        dialog_.OnContextMenu(event->globalPos().x(), event->globalPos().y());
}

void DialogWindow::timerEvent(QTimerEvent *event) {
    Dialog::Impl &impl = dialog_.impl();
    for (auto &[id, timer] : impl.timers) {
        if (timer.qtTimerId != event->timerId())
            continue;
        // One tick at most waits for delivery; it is delivered from any event loop, nested ones included.
        if (!timer.tickPending) {
            timer.tickPending = true;
            QCoreApplication::postEvent(this, new TimerTickEvent(id, timer.generation));
        }
        return;
    }
    QDialog::timerEvent(event);
}

bool DialogWindow::event(QEvent *event) {
    if (event->type() == kTickEventType) {
        const auto *tick = static_cast<TimerTickEvent *>(event);
        Dialog::Impl &impl = dialog_.impl();
        const auto it = impl.timers.find(tick->timerId);
        // A tick of a timer killed (or restarted) since it was posted is dropped.
        if (it == impl.timers.end() || it->second.generation != tick->generation)
            return true;
        it->second.tickPending = false;
        if (!impl.busy) // a tick during work that holds the thread is dropped; the next one comes
            dialog_.OnTimer(tick->timerId);
        return true;
    }
    return QDialog::event(event);
}

int StartQtTimer(DialogWindow &window, int periodMs) {
    return window.startTimer(periodMs);
}

} // namespace vexlor::ui::qt
