/*
 * Shows tests what a dialog's window displays and how it relates to other windows, and sends it
 * mouse and menu requests. Events go directly to the widget found through the dialog's Impl, and
 * sendEvent returns only after they are handled. The remaining functions read Qt's state or, for
 * group boxes, the rendered pixels. PaintCounter differs in that it stays attached to its control
 * for as long as it lives.
 */
#include "ui/test_window_view.h"

#include "ui/qt/dialog_impl.h"
#include "ui/qt/dialog_window.h"
#include "ui/qt/text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWindow>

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
        // The local point is mapped to the screen as well, since the event carries both.
        QContextMenuEvent click(QContextMenuEvent::Mouse, local, target->mapToGlobal(local));
        QApplication::sendEvent(target, &click);
        return;
    }
    QWidget *focused = QApplication::focusWidget();
    // Keeps the key within this dialog when the focus is elsewhere or nowhere.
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
    // The casts give null for a missing control too, which ends in the empty string.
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

// The control gets the click even where another widget covers the point, because no hit test is
// made.
void ClickAt(Dialog &dialog, int id, int x, int y) {
    QWidget *w = dialog.impl().Control(id);
    if (!w)
        return;
    const QPointF local(x, y);
    const QPointF global = w->mapToGlobal(local.toPoint());
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    // The buttons argument is the state after the event: left is still down in the press, none is
    // down in the release.
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// Returning false from the filter lets the paint event go on to the widget, so counting does not
// change what is drawn.
struct PaintCounter::Impl : QObject {
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// If the control is not found, no filter is installed and the count stays 0.
PaintCounter::PaintCounter(Dialog &dialog, int id) : impl_(std::make_unique<Impl>()) {
    if (QWidget *w = dialog.impl().Control(id))
        w->installEventFilter(impl_.get());
}

PaintCounter::~PaintCounter() = default; // the filter leaves the widget with its object

int PaintCounter::Count() const {
    return impl_->count;
}

bool IsOwnedBy(Dialog &child, Dialog &owner) {
    QWidget *c = child.impl().window;
    QWidget *o = owner.impl().window;
    // windowHandle() is null until the native window has been created, so the answer is false
    // before then.
    return c && o && c->windowHandle() && o->windowHandle() &&
           c->windowHandle()->transientParent() == o->windowHandle();
}

bool IsBlockedByModal(Dialog &dialog) {
    QWidget *window = dialog.impl().window;
    QWidget *modal = QApplication::activeModalWidget();
    if (!window || !modal || modal == window)
        return false;
    // Starts at the window itself and climbs through its parents; a dialog opened from the modal
    // window is thus not blocked by it.
    for (QWidget *w = window; w; w = w->parentWidget())
        if (w == modal)
            return false; // the modal window's own children take input
    if (modal->windowModality() == Qt::ApplicationModal)
        return true;
    // Window-modal: the windows it stands over (its parents) wait.
    for (QWidget *w = modal->parentWidget(); w; w = w->parentWidget())
        if (w->window() == window)
            return true;
    // A window-modal window that does not stand over this dialog leaves it usable.
    return false;
}

std::vector<GroupFrame> GroupBoxFrames(Dialog &dialog) {
    Dialog::Impl &impl = dialog.impl();
    std::vector<GroupFrame> frames;
    for (std::size_t i = 0; i < impl.controls.size(); ++i) {
        if (impl.tmpl.controls[i].kind != ControlKind::GroupBox)
            continue;
        QWidget *w = impl.controls[i];
        // grab() renders the widget itself, so other windows in front of it do not matter.
        const QImage image = w->grab().toImage();
        // Down the column near the right edge, clear of a caption: the first pixel that is not the
        // background is the frame's top line.
        const int x = image.width() - 4;
        // The top pixel of the column serves as the background, so lineY is at least 1 when a line
        // is found, and -1 when the whole column has one colour. With the first different pixel in
        // row 7, lineY is 7.
        const QRgb background = image.pixel(x, 0);
        int lineY = -1;
        for (int y = 0; y < image.height() && lineY < 0; ++y)
            if (image.pixel(x, y) != background)
                lineY = y;
        frames.push_back({impl.captions[i], lineY, QFontMetrics(w->font()).height()});
    }
    return frames;
}

} // namespace vexlor::ui::test
