/*
 * Drives the real widgets of a dialog with synthetic input and measures what they show. Widgets
 * are looked up by id in the dialog's Impl, and focus is settled before keys are sent: Type, Paste
 * and the key functions go through Focus or Activate, then send their events synchronously.
 * TypeIntoNextFileDialog works differently: it only starts a timer, which acts later while an
 * event loop runs. The layout checks walk the controls in step with their templates and captions
 * and return one line for each mismatch.
 */
#include "ui/test_input.h"

#include "ui/qt/caption_fit.h"
#include "ui/qt/dialog_impl.h"
#include "ui/qt/dialog_window.h"
#include "ui/qt/list_widget.h"
#include "ui/qt/text.h"
#include "ui/shown_text.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace vexlor::ui::test {
namespace {

using qt::FromQt;
using qt::ToQt;

QWidget *Widget(Dialog &dialog, int id) {
    return dialog.impl().Control(id);
}

// Shows the window if it is hidden, makes it active and runs the pending events, so that a focus
// change made next takes effect at once.
void Activate(Dialog &dialog) {
    QWidget *window = dialog.impl().window;
    if (!window)
        return;
    if (!window->isVisible())
        window->show();
    window->activateWindow();
    // Sets Qt's own record of the active window directly, without waiting for the window manager
    // to answer activateWindow().
    QApplication::setActiveWindow(window);
    QApplication::processEvents();
}

// Where keys for the control go: the edit field of a combo box, else the control.
QWidget *KeyTarget(QWidget *w) {
    // lineEdit() is null for a combo box that is not editable; Type and Paste then do nothing.
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return combo->lineEdit();
    return w;
}

} // namespace

void Click(Dialog &dialog, int id) {
    // click() toggles a check box or radio button and emits the button's signals itself; no mouse
    // event is sent.
    if (auto *button = qobject_cast<QAbstractButton *>(Widget(dialog, id)))
        button->click();
}

void Type(Dialog &dialog, int id, const std::string &text) {
    QWidget *w = KeyTarget(Widget(dialog, id));
    auto *edit = qobject_cast<QLineEdit *>(w);
    if (!edit)
        return;
    Focus(dialog, id);
    // Selected after Focus, so that the focus change cannot disturb the selection. Delete then
    // removes the old text through the edit's own key handling.
    edit->selectAll();
    QKeyEvent erase(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(edit, &erase);
    // One key event per character, as typing delivers them.
    const QString chars = ToQt(text);
    for (qsizetype i = 0; i < chars.size(); ++i) {
        // A character beyond U+FFFF takes two QChars, which must travel in one event. With such a
        // pair at i = 0, n is 2, the end of the loop body sets i to 1 and ++i moves on to 2.
        qsizetype n = chars[i].isHighSurrogate() && i + 1 < chars.size() ? 2 : 1;
        // The key code stays 0, as the edit inserts the event's text.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, chars.mid(i, n));
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, chars.mid(i, n));
        QApplication::sendEvent(edit, &release);
        i += n - 1;
    }
}

void Paste(Dialog &dialog, int id, const std::string &text, PasteBy by) {
    auto *edit = qobject_cast<QLineEdit *>(KeyTarget(Widget(dialog, id)));
    if (!edit)
        return;
    // Replaces what the clipboard held; the text stays there after the paste.
    QGuiApplication::clipboard()->setText(ToQt(text));
    Focus(dialog, id);
    edit->selectAll();
    if (by == PasteBy::Key) {
        // With the default id 0 no second Focus takes place, so the key goes to the widget focused
        // above while the old text is still selected.
        PressControlKey(dialog, 'V');
        return;
    }
    // A right click on the edit opens its menu; its Paste command is chosen.
    const QPoint at = edit->rect().center();
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, edit->mapToGlobal(at));
    QApplication::sendEvent(edit, &request);
    // The menu must still be open when sendEvent returns, for it is found here as the active
    // pop-up. If there is none, nothing is pasted.
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu)
        return;
    // Qt gives the Paste action of a line edit's standard menu this object name, which does not
    // change with the language as its caption does.
    if (auto *paste = menu->findChild<QAction *>(QStringLiteral("edit-paste")))
        paste->trigger();
    // Triggering an action from code does not close its menu.
    menu->close();
    QApplication::processEvents();
}

void Choose(Dialog &dialog, int id, int index) {
    auto *combo = qobject_cast<QComboBox *>(Widget(dialog, id));
    if (!combo || index < 0 || index >= combo->count())
        return;
    combo->setCurrentIndex(index);
    // setCurrentIndex() does not emit activated, the signal for a choice by the user, so it is
    // emitted here. It goes out even when index was already the current entry.
    emit combo->activated(index);
}

void Focus(Dialog &dialog, int id) {
    Activate(dialog);
    // A control that was not found leaves the focus where it was, though the window has been
    // activated.
    if (QWidget *w = Widget(dialog, id))
        w->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
}

namespace {

// Where a key pressed on control id (0: the window) goes: the focus after the control took it, or
// the window itself when no widget has it; null without a window.
QWidget *PressTarget(Dialog &dialog, int id) {
    if (id != 0)
        Focus(dialog, id);
    else
        Activate(dialog);
    // The focus can land on another widget than the control, such as its focus proxy, so Qt is
    // asked who has it.
    QWidget *target = QApplication::focusWidget();
    return target ? target : dialog.impl().window;
}

} // namespace

void Press(Dialog &dialog, Key key, int id) {
    QWidget *target = PressTarget(dialog, id);
    if (!target)
        return;
    const int code = key == Key::Enter    ? Qt::Key_Return
                     : key == Key::Escape ? Qt::Key_Escape
                     : key == Key::F12    ? Qt::Key_F12
                                          : Qt::Key_Tab;
    const QString text = key == Key::Enter    ? QStringLiteral("\r")
                         : key == Key::Escape ? QStringLiteral("\x1b")
                         : key == Key::F12    ? QString()
                                              : QStringLiteral("\t");
    // Qt offers a key to the focus widget as a ShortcutOverride before the key press. Events sent
    // directly skip that step, so it is made here.
    QKeyEvent over(QEvent::ShortcutOverride, code, Qt::NoModifier, text);
    QApplication::sendEvent(target, &over);
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

void PressControlKey(Dialog &dialog, char letter, int id) {
    QWidget *target = PressTarget(dialog, id);
    if (!target)
        return;
    // letter must be 'A' to 'Z', whose Qt key codes follow one another: 'V' gives Key_A + 21,
    // which is Key_V, and the text U+0016 (22).
    const int code = Qt::Key_A + (letter - 'A');
    const QString text(QChar(letter - 'A' + 1)); // the control character the platform sends along
    QKeyEvent over(QEvent::ShortcutOverride, code, Qt::ControlModifier, text);
    QApplication::sendEvent(target, &over);
    QKeyEvent press(QEvent::KeyPress, code, Qt::ControlModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::ControlModifier, text);
    QApplication::sendEvent(target, &release);
}

// Whether the file dialog's default button (Save or Open) takes Return: the dialog enables it once it
// has looked at the typed name, which its file model does in the background.
bool DefaultButtonEnabled(const QFileDialog &dialog) {
    for (const QPushButton *button : dialog.findChildren<QPushButton *>())
        if (button->isDefault())
            return button->isEnabled();
    // Without a default button there is nothing to wait for, so Return may be sent.
    return true;
}

void SendReturn(QWidget *target) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(target, &release);
}

// Returns at once, so call it before opening the file dialog: the timer then fires in the event
// loop that the modal dialog runs. The handler stops and deletes its timer on each path that ends
// the job.
void TypeIntoNextFileDialog(const std::string &typed, int timeoutMs) {
    auto *timer = new QTimer;
    timer->setInterval(20);
    const QDeadlineTimer deadline(timeoutMs);
    // Both values change between ticks while the handler's captures are const, hence the shared
    // pointers. The QPointer records that the text was typed, and where, and turns null if that
    // widget is destroyed.
    auto typedYet = std::make_shared<QPointer<QWidget>>();
    // Forever means that no tick has found the dialog yet.
    auto shown = std::make_shared<QDeadlineTimer>(QDeadlineTimer::Forever);
    QObject::connect(timer, &QTimer::timeout, [timer, deadline, typedYet, shown, text = ToQt(typed)] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || deadline.hasExpired()) {
            // Before the text is typed, a missing dialog only means waiting for the next tick.
            // Once it is typed, a dialog that has gone ends the job, and an expired deadline ends
            // it in either state.
            if (deadline.hasExpired() || *typedYet) {
                timer->stop();
                timer->deleteLater();
            }
            return;
        }
        // An operator starts typing a moment after the dialog shows, when it has looked at its folder.
        if (shown->isForever())
            *shown = QDeadlineTimer(300);
        // At 20 ms a tick, typing begins about 15 ticks after the dialog was first found.
        if (!shown->hasExpired())
            return;
        if (!*typedYet) {
            // The dialog's own focus, as the keyboard finds it.
            QWidget *target = dialog->focusWidget() ? dialog->focusWidget() : dialog;
            for (const QChar c : text) {
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                QApplication::sendEvent(target, &press);
                QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
                QApplication::sendEvent(target, &release);
            }
            *typedYet = target;
            // Return waits for a later tick, so that the dialog's event loop can first react to
            // the text.
            return;
        }
        // Return once the dialog takes it, as an operator who waits for the button.
        if (!DefaultButtonEnabled(*dialog))
            return;
        // Stopped before Return is sent, because Return may start a nested event loop in which
        // another tick would run this handler again. deleteLater() is needed since the timer is
        // still emitting its signal.
        timer->stop();
        timer->deleteLater();
        if (*typedYet)
            SendReturn(*typedYet);
    });
    timer->start();
}

void CloseBox(Dialog &dialog) {
    if (QWidget *window = dialog.impl().window)
        window->close();
}

// Sends the tool tip request to the widget found at the control's centre and returns what was
// recorded in lastToolTip while the event was handled. An empty tip counts as none.
std::optional<std::string> HoverToolTip(Dialog &dialog, int id) {
    Dialog::Impl &impl = dialog.impl();
    QWidget *w = Widget(dialog, id);
    if (!w || !impl.window)
        return std::nullopt;
    Activate(dialog);
    // The widget under the mouse receives the request, as the platform delivers it.
    const QPoint centre = w->geometry().center();
    // geometry() is relative to the control's parent, so this lookup relies on the controls being
    // direct children of the window.
    QWidget *receiver = impl.window->childAt(centre);
    if (!receiver)
        receiver = impl.window;
    const QPoint local = receiver->mapFrom(impl.window, centre);
    // Cleared first, so that the tip of an earlier call is not taken for this one.
    impl.lastToolTip.reset();
    QHelpEvent help(QEvent::ToolTip, local, receiver->mapToGlobal(local));
    QApplication::sendEvent(receiver, &help);
    if (impl.lastToolTip && impl.lastToolTip->empty())
        return std::nullopt;
    return impl.lastToolTip;
}

std::optional<std::string> AnswerMessageBox() {
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box)
        return std::nullopt;
    // Read before the button is pressed, since the press may close the box and end its life.
    const std::string text = FromQt(box->text());
    if (QAbstractButton *ok = box->button(QMessageBox::Ok))
        ok->click();
    else
        box->accept();
    return text;
}

PixelRect Geometry(Dialog &dialog, int id) {
    QWidget *w = Widget(dialog, id);
    if (!w)
        return {0, 0, 0, 0};
    // Relative to the parent widget; a control that was not found gave four zeros above.
    const QRect r = w->geometry();
    return {r.x(), r.y(), r.width(), r.height()};
}

PixelRect BaseUnits(Dialog &dialog) {
    // Only width and height carry a value; x and y are always 0.
    const qt::BaseUnits &u = dialog.impl().units;
    return {0, 0, u.width, u.height};
}

std::string FontFamily(Dialog &dialog) {
    // QFontInfo names the family actually used, which can differ from the one the font asks for.
    return FromQt(QFontInfo(dialog.impl().font).family());
}

bool FontCovers(Dialog &dialog, const std::string &text) {
    const QStringList families = dialog.impl().font.families();
    // toUcs4() yields one value for each code point, so a surrogate pair is looked up as one
    // character. An empty text counts as covered.
    for (const char32_t ucs : ToQt(text).toUcs4()) {
        bool found = false;
        for (const QString &family : families) {
            QFont f(family);
            // Qt substitutes another font for a family that is not installed. Comparing the names
            // keeps the substitute's glyphs from counting.
            if (QFontInfo(f).family() == family && QFontMetrics(f).inFontUcs4(ucs)) {
                found = true;
                break;
            }
        }
        if (!found)
            return false;
    }
    return true;
}

std::vector<std::string> ClippedCaptions(Dialog &dialog) {
    Dialog::Impl &impl = dialog.impl();
    std::vector<std::string> clipped;
    // controls, tmpl.controls and captions run in parallel: index i means the same control in all
    // three.
    for (std::size_t i = 0; i < impl.controls.size(); ++i) {
        QWidget *w = impl.controls[i];
        const ControlTemplate &c = impl.tmpl.controls[i];
        // The translated caption is measured, since that is what must fit on screen.
        const std::string shown = ShownText(impl.captions[i]);
        const QString caption = qt::CaptionToQt(shown);
        const int needW = qt::CaptionNeedWidth(c, caption, w->font());
        const int needH = qt::CaptionNeedHeight(c, caption, w->font());
        // Too little room in one direction is enough; a caption that needs exactly the room it has
        // fits.
        if (needW > w->width() || needH > w->height())
            clipped.push_back(ClippedLine(c.id, shown, needW, needH, w->width(), w->height()));
        // A list's column captions, each against the width of its column.
        if (const auto *list = dynamic_cast<const qt::ListWidget *>(w)) {
            const QHeaderView *header = list->horizontalHeader();
            for (int column = 0; column < header->count(); ++column) {
                // Only the width is judged, as the line gives the header's height on both sides. A
                // need of 80 in a column of 75 is reported, 75 in 75 is not.
                const int need = header->sectionSizeHint(column);
                if (need > header->sectionSize(column))
                    clipped.push_back(ClippedLine(
                        c.id, FromQt(list->model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()),
                        need, header->height(), header->sectionSize(column), header->height()));
            }
        }
    }
    return clipped;
}

std::vector<std::string> MisplacedControls(Dialog &dialog) {
    Dialog::Impl &impl = dialog.impl();
    std::vector<std::string> misplaced;
    for (std::size_t i = 0; i < impl.controls.size(); ++i) {
        const ControlTemplate &c = impl.tmpl.controls[i];
        // The template's position and size are in dialog units; the base units turn them into
        // pixels for the comparison.
        QRect expected = qt::MapDialogRect(impl.units, c.x, c.y, c.width, c.height);
        const QRect actual = impl.controls[i]->geometry();
        // Taking over the actual height leaves only position and width to compare for a combo box.
        if (c.kind == ControlKind::ComboBox)
            expected.setHeight(actual.height());
        // isVisibleTo() tells whether the control would show if the window did, so a window still
        // hidden does not make its controls count as misplaced. A control hidden by itself does
        // count.
        if (actual != expected || !impl.controls[i]->isVisibleTo(impl.window))
            misplaced.push_back(MisplacedLine(c.id, impl.captions[i]));
    }
    return misplaced;
}

bool HasWindowIcon(Dialog &dialog) {
    QWidget *window = dialog.impl().window;
    // windowIcon() falls back to the application's icon when the window has none of its own.
    return window && !window->windowIcon().isNull();
}

} // namespace vexlor::ui::test
