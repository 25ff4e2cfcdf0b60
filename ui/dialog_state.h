#pragma once
// The platform-neutral half of a dialog's Impl: the template, control IDs to template indexes, the bound
// members, the message table and the state of a run. Each platform's Dialog::Impl (ui/qt/dialog_impl.h,
// ui/win32/dialog_impl.h) derives from DialogStateFor<its control handle> and adds its window.

#include "ui/dialog.h"

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vexlor::ui {

struct DialogState {
    DialogState(Dialog &ownerDialog, const DialogTemplate &dialogTemplate)
        : owner(ownerDialog), tmpl(dialogTemplate) {}

    Dialog &owner;
    const DialogTemplate &tmpl;
    std::map<int, std::size_t> byId; // control ID -> template index (IDs other than -1)

    std::vector<std::pair<int, std::string *>> bindings;
    struct Message {
        int controlId;
        Event event;
        std::function<void()> handler;
    };
    std::vector<Message> messages;

    IconHandle icon;
    int result = 0;
    bool ended = false;
    bool destroying = false;                // no notification reaches the dialog while its window goes
    std::optional<std::string> lastToolTip; // what the last tool-tip request showed (for tests)
    bool busy = false;                      // see Dialog::SetBusy
    std::set<int> liveWhileBusy;
    std::map<int, int> functionKeys; // key number (1..24) -> control ID of its command
    std::map<char, int> controlKeys; // letter ('A'..'Z') of Ctrl+letter -> control ID of its command

    // The control ID whose command a function key sends, or 0.
    int FunctionKeyCommand(int number) const;
    // The control ID whose command Ctrl and the letter (either case) send, or 0.
    int ControlKeyCommand(char letter) const;

    // Routes a control notification through the message table, else to the default command handling
    // (kIdOk calls OnOK, kIdCancel OnCancel). Nothing while the window goes or when it does not exist,
    // nor while the dialog is busy, unless the control is live.
    void Dispatch(int controlId, Event event);
};

// The platform's control handles by template index.
template <class Handle> struct DialogStateFor : DialogState {
    using DialogState::DialogState;

    std::vector<Handle> controls; // by template index

    // The template index of a control ID, or nothing for an ID of no control made.
    std::optional<std::size_t> IndexOf(int id) const {
        const auto it = byId.find(id);
        if (it == byId.end() || it->second >= controls.size())
            return std::nullopt;
        return it->second;
    }
    // The control of an ID, or a null handle.
    Handle Control(int id) const {
        const std::optional<std::size_t> index = IndexOf(id);
        return index ? controls[*index] : Handle{};
    }
};

// The shared state of a dialog (defined next to the platform's Impl, which derives from it).
DialogState &StateOf(const Dialog &dialog);

} // namespace vexlor::ui
