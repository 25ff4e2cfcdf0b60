/*
 * Saves a picture of a dialog's window, alone or with the pop-up open over it, and can close an
 * open menu.
 */
#include "ui/test_screenshot.h"

#include "ui/qt/dialog_impl.h"
#include "ui/qt/dialog_window.h"
#include "ui/qt/text.h"

#include <QApplication>
#include <QMenu>
#include <QPixmap>
#include <QScreen>

namespace vexlor::ui::test {

bool SaveWindowImage(Dialog &dialog, const std::string &path, bool withPopup) {
    QWidget *window = dialog.impl().window;
    if (!window)
        return false;
    // Runs pending layout and paint events, so that the picture is up to date.
    QApplication::processEvents();
    // Without an open pop-up, withPopup still saves the window alone.
    QWidget *popup = withPopup ? QApplication::activePopupWidget() : nullptr;
    if (!popup)
        return window->grab().save(qt::ToQt(path), "PNG");
    // The menu is a window of its own: the screen's picture of both.
    const QRect area = window->frameGeometry().united(popup->geometry());
    QScreen *screen = window->screen();
    // Window id 0 stands for the whole screen, from which the joint rectangle is cut.
    return screen &&
           screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).save(qt::ToQt(path), "PNG");
}

bool CloseOpenPopupMenu() {
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu)
        return false;
    menu->close();
    return true;
}

} // namespace vexlor::ui::test
