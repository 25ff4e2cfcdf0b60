#include "ui/qt/single_line_edit.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

namespace vexlor::ui::qt {

QString UpToFirstLineFeed(const QString &text) {
    const qsizetype lineFeed = text.indexOf(u'\n');
    if (lineFeed < 0)
        return text;
    return text.left(lineFeed > 0 && text[lineFeed - 1] == u'\r' ? lineFeed - 1 : lineFeed);
}

// Every way the line edit pastes (the paste keys, its menu's Paste, the middle button's selection)
// comes here instead.
void SingleLineEdit::PasteFrom(QClipboard::Mode mode) {
    if (isReadOnly())
        return;
    const QString clip = UpToFirstLineFeed(QGuiApplication::clipboard()->text(mode));
    if (!clip.isEmpty() || hasSelectedText())
        insert(clip);
}

void SingleLineEdit::keyPressEvent(QKeyEvent *event) {
    if (event->matches(QKeySequence::Paste)) {
        PasteFrom(QClipboard::Clipboard);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// The standard menu, with its Paste command taken over: the action wired to paste() (by name in Qt 6.4,
// which gives the actions no object names), named "edit-paste" here.
void SingleLineEdit::contextMenuEvent(QContextMenuEvent *event) {
    QMenu *menu = createStandardContextMenu();
    for (QAction *action : menu->actions()) {
        if (QObject::disconnect(action, &QAction::triggered, this, &QLineEdit::paste) ||
            QObject::disconnect(action, SIGNAL(triggered()), this, SLOT(paste()))) {
            action->setObjectName(QStringLiteral("edit-paste"));
            connect(action, &QAction::triggered, this, [this] { PasteFrom(QClipboard::Clipboard); });
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void SingleLineEdit::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::MiddleButton && !isReadOnly() &&
        QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        PasteFrom(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

} // namespace vexlor::ui::qt
