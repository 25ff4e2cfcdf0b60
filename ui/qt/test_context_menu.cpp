/*
 * Asks a dialog for its context menu by sending synthetic Qt events to a widget, and reads back
 * the text a control displays. Both functions find their widgets through the dialog's Impl; a
 * missing window or control makes the request do nothing and the text come back empty.
 */
#include "ui/test_context_menu.h"

#include "ui/qt/dialog_impl.h"
#include "ui/qt/dialog_window.h"
#include "ui/qt/text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace vexlor::ui::test {

void RequestContextMenu(Dialog &dialog, MenuRequest request, int id) {
    Dialog::Impl &impl = dialog.impl();
    if (!impl.window)
        return;
    if (request == MenuRequest::RightClick) {
        QWidget *target = id == 0 ? static_cast<QWidget *>(impl.window) : impl.Control(id);
        if (!target)
            return;
        // The background: a point of the window that no control covers (its top-left corner).
        const QPoint local = id == 0 ? QPoint(1, 1) : target->rect().center();
        // A context menu event carries the point twice, in the target's own coordinates and in
        // screen coordinates.
        QContextMenuEvent click(QContextMenuEvent::Mouse, local, target->mapToGlobal(local));
        QApplication::sendEvent(target, &click);
        return;
    }
    // Without a focus widget, or with one in another window, the key goes to this dialog's window
    // instead.
    QWidget *focused = QApplication::focusWidget();
    if (!focused || focused->window() != impl.window)
        focused = impl.window;
    const bool menuKey = request == MenuRequest::MenuKey;
    QKeyEvent press(QEvent::KeyPress, menuKey ? Qt::Key_Menu : Qt::Key_F10,
                    menuKey ? Qt::NoModifier : Qt::ShiftModifier);
    QApplication::sendEvent(focused, &press);
}

std::string ShownItemText(Dialog &dialog, int id) {
    Dialog::Impl &impl = dialog.impl();
    QWidget *w = impl.Control(id);
    // qobject_cast turns a null pointer into null, so a control that was not found falls through
    // to the empty string.
    if (auto *label = qobject_cast<QLabel *>(w))
        return qt::FromQt(label->text());
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        return qt::FromQt(button->text());
    if (auto *group = qobject_cast<QGroupBox *>(w))
        return qt::FromQt(group->title());
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return qt::FromQt(edit->text());
    return {};
}

} // namespace vexlor::ui::test
