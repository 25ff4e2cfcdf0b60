#pragma once
// The Qt side of ui::Dialog: the window, its widgets by template index, their captions and radio groups,
// the dialog font and the timers (the rest is ui/dialog_state.h).

#include "ui/dialog.h"
#include "ui/dialog_state.h"
#include "ui/qt/dialog_units.h"

#include <QFont>
#include <QPointer>
#include <QString>

#include <map>
#include <string>
#include <vector>

class QWidget;

namespace vexlor::ui::qt {
class DialogWindow;
}

namespace vexlor::ui {

struct Dialog::Impl : DialogStateFor<QWidget *> {
    using DialogStateFor::DialogStateFor;

    qt::DialogWindow *window = nullptr;
    std::vector<int> radioGroup;       // by template index: the group number (radio buttons group by it)
    std::vector<std::string> captions; // by template index: the caption last set (buttons, labels, groups)
    QFont font;
    qt::BaseUnits units{1, 1};

    struct Timer {
        int qtTimerId;
        bool tickPending;
        unsigned generation;
    };
    std::map<int, Timer> timers;
    unsigned nextGeneration = 1;

    bool inModalLoop = false;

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
