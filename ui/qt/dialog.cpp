#include "ui/dialog.h"

#include "ui/qt/app_icon.h"
#include "ui/qt/caption_fit.h"
#include "ui/qt/control_factory.h"
#include "ui/qt/dialog_impl.h"
#include "ui/qt/dialog_window.h"
#include "ui/qt/text.h"
#include "ui/shown_text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolTip>

namespace vexlor::ui {

using qt::CaptionToQt;
using qt::FromQt;
using qt::ToQt;

// ---- Impl -------------------------------------------------------------------------------------------

void Dialog::Impl::EnterKey() {
    // The focused push button is pressed.
    if (auto *focused = qobject_cast<QPushButton *>(QApplication::focusWidget())) {
        for (std::size_t i = 0; i < controls.size(); ++i) {
            if (controls[i] == focused) {
                if (focused->isEnabled())
                    Command(tmpl.controls[i].id);
                return;
            }
        }
    }
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (tmpl.controls[i].kind == ControlKind::DefPushButton) {
            if (controls[i]->isEnabled())
                Command(tmpl.controls[i].id);
            return;
        }
    }
    Command(kIdOk);
}

void Dialog::Impl::CheckRadioInGroup(std::size_t index) {
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (i == index || tmpl.controls[i].kind != ControlKind::RadioButton ||
            radioGroup[i] != radioGroup[index])
            continue;
        static_cast<QAbstractButton *>(controls[i])->setChecked(false);
    }
    static_cast<QAbstractButton *>(controls[index])->setChecked(true);
}

void Dialog::Impl::ShowToolTip(std::size_t index, const QPoint &globalPos) {
    if (destroying)
        return;
    const std::optional<std::string> tip = owner.ToolTipText(tmpl.controls[index].id);
    lastToolTip = tip;
    if (tip)
        lastToolTip = ShownText(*tip);
    if (lastToolTip && !lastToolTip->empty())
        QToolTip::showText(globalPos, ToQt(*lastToolTip), controls[index]);
    else
        QToolTip::hideText();
}

// ---- Dialog -----------------------------------------------------------------------------------------

DialogState &StateOf(const Dialog &dialog) {
    return dialog.impl();
}

Dialog::Dialog(const DialogTemplate &dialogTemplate) : impl_(std::make_unique<Impl>(*this, dialogTemplate)) {}

Dialog::~Dialog() {
    DestroyWindow();
}

namespace {

Qt::WindowFlags FlagsOf(const DialogTemplate &t) {
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint;
    if (t.frames & frame::kCaption)
        flags |= Qt::WindowTitleHint;
    if (t.frames & frame::kSystemMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (t.frames & frame::kMinimiseBox)
        flags |= Qt::WindowMinimizeButtonHint;
    if (t.frames & frame::kMaximiseBox)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

// Shows caption on a control that has one (a label, a button, a group box); others keep no caption.
void SetCaption(QWidget *w, const QString &caption) {
    if (auto *label = qobject_cast<QLabel *>(w))
        label->setText(caption);
    else if (auto *button = qobject_cast<QAbstractButton *>(w))
        button->setText(caption);
    else if (auto *group = qobject_cast<QGroupBox *>(w))
        group->setTitle(caption);
}

} // namespace

void Dialog::SetFunctionKey(int number, int controlId) {
    impl_->functionKeys[number] = controlId;
}

void Dialog::SetControlKey(char letter, int controlId) {
    impl_->controlKeys[letter] = controlId;
}

bool Dialog::Create() {
    if (!BuildWindow())
        return false;
    if (!impl_->ended) {
        impl_->window->show();
        impl_->window->activateWindow();
    }
    return true;
}

bool Dialog::BuildWindow() {
    if (impl_->window || !QApplication::instance())
        return false;
    Impl &d = *impl_;
    d.font = qt::DialogFont(d.tmpl.fontFace, d.tmpl.pointSize);
    d.units = qt::FitCaptions(d.tmpl, d.font, qt::BaseUnitsOf(d.font));
    d.window = new qt::DialogWindow(*this);
    d.window->setWindowFlags(FlagsOf(d.tmpl));
    d.window->setWindowTitle(CaptionToQt(ShownText(d.tmpl.caption)));
    d.window->setFont(d.font);
    const QRect client = qt::MapDialogRect(d.units, 0, 0, d.tmpl.width, d.tmpl.height);
    if (d.tmpl.frames & frame::kSizingBorder)
        d.window->resize(client.size());
    else
        d.window->setFixedSize(client.size());
    qt::BuildControls(d, *d.window);
    d.result = 0;
    d.ended = false;
    if (OnInitDialog()) {
        // The first control with a tab stop takes the focus, once the window shows.
        for (std::size_t i = 0; i < d.controls.size(); ++i) {
            if (d.controls[i]->focusPolicy() == Qt::StrongFocus && d.controls[i]->isEnabled()) {
                d.controls[i]->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
    }
    return true;
}

int Dialog::DoModal() {
    if (!BuildWindow())
        return -1;
    Impl &d = *impl_;
    if (!d.ended) {
        d.inModalLoop = true;
        // Modal to the window that opened it (the main window for the console), so the application's
        // other windows (the monitors) stay usable; a window of its own blocks the application.
        d.window->setWindowModality(d.window->parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
        d.window->exec();
        d.inModalLoop = false;
    }
    const int result = d.result;
    DestroyWindow();
    return result;
}

void Dialog::DestroyWindow() {
    Impl &d = *impl_;
    if (!d.window)
        return;
    for (auto &[id, timer] : d.timers)
        d.window->killTimer(timer.qtTimerId);
    d.timers.clear();
    d.destroying = true;
    delete d.window;
    d.window = nullptr;
    d.destroying = false;
    d.controls.clear();
    d.byId.clear();
    d.radioGroup.clear();
    d.captions.clear();
}

bool Dialog::IsWindowCreated() const {
    return impl_->window != nullptr;
}

void Dialog::EndDialog(int result) {
    Impl &d = *impl_;
    d.result = result;
    d.ended = true;
    if (!d.window)
        return;
    if (d.inModalLoop)
        d.window->done(result);
    else
        d.window->hide();
}

// ---- Controls ---------------------------------------------------------------------------------------

bool Dialog::HasDlgItem(int id) const {
    return impl_->Control(id) != nullptr;
}

std::string Dialog::GetDlgItemText(int id) const {
    const std::optional<std::size_t> index = impl_->IndexOf(id);
    if (!index)
        return {};
    QWidget *w = impl_->controls[*index];
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return FromQt(edit->text());
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return FromQt(combo->currentText());
    return impl_->captions[*index];
}

void Dialog::SetDlgItemText(int id, std::string_view text) {
    const std::optional<std::size_t> index = impl_->IndexOf(id);
    if (!index)
        return;
    QWidget *w = impl_->controls[*index];
    if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        edit->setText(ToQt(text));
        return;
    }
    if (auto *combo = qobject_cast<QComboBox *>(w)) {
        // The edit field takes the text; an entry with exactly this text becomes the selection.
        const QString qtext = ToQt(text);
        const int match = combo->findText(qtext, Qt::MatchFixedString);
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(match);
        combo->lineEdit()->setText(qtext);
        return;
    }
    impl_->captions[*index] = std::string(text);
    SetCaption(w, CaptionToQt(ShownText(text)));
}

void Dialog::RedrawDlgItem(int id) {
    // A synchronous paint of this widget alone: no event loop runs, so no timer or input is handled.
    if (QWidget *w = impl_->Control(id); w && w->isVisible())
        w->repaint();
}

void Dialog::RefreshShownTexts() {
    Impl &d = *impl_;
    if (!d.window)
        return;
    d.window->setWindowTitle(CaptionToQt(ShownText(d.tmpl.caption)));
    for (std::size_t i = 0; i < d.controls.size(); ++i) {
        SetCaption(d.controls[i], CaptionToQt(ShownText(d.captions[i])));
    }
    // The captions of the other language may need another unit: the same layout rule as at the start.
    d.units = qt::FitCaptions(d.tmpl, d.font, qt::BaseUnitsOf(d.font));
    const QRect client = qt::MapDialogRect(d.units, 0, 0, d.tmpl.width, d.tmpl.height);
    if (d.tmpl.frames & frame::kSizingBorder)
        d.window->resize(client.size());
    else
        d.window->setFixedSize(client.size());
    qt::PlaceControls(d);
}

void Dialog::EnableDlgItem(int id, bool enable) {
    if (QWidget *w = impl_->Control(id))
        w->setEnabled(enable);
}

bool Dialog::IsDlgItemEnabled(int id) const {
    QWidget *w = impl_->Control(id);
    return w && w->isEnabled();
}

int Dialog::IsDlgButtonChecked(int id) const {
    auto *button = qobject_cast<QAbstractButton *>(impl_->Control(id));
    return button && button->isCheckable() && button->isChecked() ? kChecked : kUnchecked;
}

void Dialog::CheckDlgButton(int id, int state) {
    // Only this button changes, as with the platform's check message; a click is what unchecks the
    // other radio buttons of a group.
    auto *button = qobject_cast<QAbstractButton *>(impl_->Control(id));
    if (button && button->isCheckable())
        button->setChecked(state != kUnchecked);
}

void Dialog::GotoDlgCtrl(int id) {
    if (QWidget *w = impl_->Control(id))
        w->setFocus(Qt::TabFocusReason);
}

int Dialog::GetFocusedItemId() const {
    QWidget *focused = QApplication::focusWidget();
    for (std::size_t i = 0; focused && i < impl_->controls.size(); ++i) {
        QWidget *c = impl_->controls[i];
        if (c == focused || c->isAncestorOf(focused))
            return impl_->tmpl.controls[i].id;
    }
    return 0;
}

std::string Dialog::GetWindowText() const {
    return impl_->window ? FromQt(impl_->window->windowTitle()) : std::string();
}

// ---- Combo boxes ------------------------------------------------------------------------------------

namespace {
QComboBox *ComboOf(const Dialog::Impl &d, int id) {
    return qobject_cast<QComboBox *>(d.Control(id));
}
} // namespace

int Dialog::ComboInsertString(int id, int index, std::string_view text) {
    QComboBox *combo = ComboOf(*impl_, id);
    if (!combo || index < -1 || index > combo->count())
        return -1;
    const int at = index == -1 ? combo->count() : index;
    // Inserting leaves the edit field as it is, as the platform's list does.
    const QString edited = combo->currentText();
    const int selected = combo->currentIndex();
    const QSignalBlocker block(combo);
    combo->insertItem(at, ToQt(text));
    if (selected < 0) {
        combo->setCurrentIndex(-1);
        combo->lineEdit()->setText(edited);
    }
    return at;
}

int Dialog::ComboSetCurSel(int id, int index) {
    QComboBox *combo = ComboOf(*impl_, id);
    if (!combo)
        return -1;
    const bool inRange = index >= 0 && index < combo->count();
    const QSignalBlocker block(combo);
    combo->setCurrentIndex(inRange ? index : -1);
    if (!inRange)
        combo->lineEdit()->clear();
    return inRange ? index : -1;
}

int Dialog::ComboGetCurSel(int id) const {
    QComboBox *combo = ComboOf(*impl_, id);
    return combo ? combo->currentIndex() : -1;
}

int Dialog::ComboGetCount(int id) const {
    QComboBox *combo = ComboOf(*impl_, id);
    return combo ? combo->count() : 0;
}

std::string Dialog::ComboGetLBText(int id, int index) const {
    QComboBox *combo = ComboOf(*impl_, id);
    return combo && index >= 0 && index < combo->count() ? FromQt(combo->itemText(index)) : std::string();
}

// ---- Timers, icon -----------------------------------------------------------------------------------

bool Dialog::SetTimer(int timerId, int periodMs) {
    Impl &d = *impl_;
    if (!d.window)
        return false;
    KillTimer(timerId);
    const int qtId = qt::StartQtTimer(*d.window, std::max(periodMs, 1));
    if (qtId == 0)
        return false;
    d.timers[timerId] = Impl::Timer{qtId, false, d.nextGeneration++};
    return true;
}

bool Dialog::KillTimer(int timerId) {
    Impl &d = *impl_;
    const auto it = d.timers.find(timerId);
    if (it == d.timers.end())
        return false;
    if (d.window)
        d.window->killTimer(it->second.qtTimerId);
    d.timers.erase(it); // a tick already waiting is dropped on arrival
    return true;
}

bool Dialog::IsTimerRunning(int timerId) const {
    return impl_->timers.count(timerId) != 0;
}

void Dialog::SetIcon(IconHandle icon, bool) {
    impl_->icon = icon;
    // The platform draws the minimised window and the task-bar entry from the window icon.
    if (impl_->window && icon)
        impl_->window->setWindowIcon(qt::IconFor(icon));
}

} // namespace vexlor::ui
