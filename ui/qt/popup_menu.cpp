// The pop-up menu on Qt: a QMenu run with its own loop; "&" marks the access key as on the platform.
#include "ui/popup_menu.h"

#include "ui/qt/dialog_impl.h"
#include "ui/qt/dialog_window.h"
#include "ui/qt/text.h"

#include <QAction>
#include <QMenu>

namespace vexlor::ui {

int ShowPopupMenuWindow(Dialog &owner, const std::vector<MenuItem> &items, int screenX, int screenY) {
    QWidget *window = owner.impl().window;
    if (!window)
        return 0;
    QMenu menu(window);
    for (const MenuItem &item : items) {
        QAction *action = menu.addAction(qt::ToQt(item.text));
        action->setData(item.command);
        if (item.checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
    }
    const QPoint at = screenX == kKeyboardMenuPosition && screenY == kKeyboardMenuPosition
                          ? window->mapToGlobal(QPoint(0, 0))
                          : QPoint(screenX, screenY);
    const QAction *chosen = menu.exec(at);
    return chosen ? chosen->data().toInt() : 0;
}

} // namespace vexlor::ui
