#pragma once
// The Qt side of ui::Dialog: the window, its controls by template index and by ID, the bound members,
// the message table and the timers.

#include "ui/dialog.h"
#include "ui/qt/dialog_units.h"

#include <QFont>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QWidget;

namespace vexlor::ui::qt {
class DialogWindow;
}

namespace vexlor::ui {

struct Dialog::Impl {
    Impl(Dialog &ownerDialog, const DialogTemplate &dialogTemplate)
        : owner(ownerDialog), tmpl(dialogTemplate) {}

    Dialog &owner;
    const DialogTemplate &tmpl;

    qt::DialogWindow *window = nullptr;
    std::vector<QWidget *> controls;   // by template index
    std::map<int, std::size_t> byId;   // control ID -> template index (IDs other than -1)
    std::vector<int> radioGroup;       // by template index: the group number (radio buttons group by it)
    std::vector<std::string> captions; // by template index: the caption last set (buttons, labels, groups)
    QFont font;
    qt::BaseUnits units{1, 1};

    std::vector<std::pair<int, std::string *>> bindings;
    struct Message {
        int controlId;
        Event event;
        std::function<void()> handler;
    };
    std::vector<Message> messages;

    struct Timer {
        int qtTimerId;
        bool tickPending;
        unsigned generation;
    };
    std::map<int, Timer> timers;
    unsigned nextGeneration = 1;

    IconHandle icon;
    int result = 0;
    bool ended = false;
    bool inModalLoop = false;
    bool destroying = false;                // no notification reaches the dialog while its window goes
    std::optional<std::string> lastToolTip; // what the last tool-tip request showed (for tests)

    QWidget *Control(int id) const;
    std::optional<std::size_t> IndexOf(int id) const;
    // Routes a control notification through the message table, else to the default command handling.
    void Dispatch(int controlId, Event event);
    // The command of a button or key (Enter, Escape, close box).
    void Command(int controlId) { Dispatch(controlId, Event::Click); }
    // Enter: the focused push button, else the default push button, else OK.
    void EnterKey();
    // A click of a radio button: it is checked and the others of its group are unchecked.
    void CheckRadioInGroup(std::size_t index);
    // The tip for the control at index, shown at the global position (nothing when it has none).
    void ShowToolTip(std::size_t index, const QPoint &globalPos);
};

} // namespace vexlor::ui
