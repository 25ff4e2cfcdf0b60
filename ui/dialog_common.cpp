// The parts of ui::Dialog that need no window platform: the default overridables, data exchange, the
// message table and its dispatch.
#include "ui/dialog.h"

#include "ui/dialog_state.h"

#include <utility>

namespace vexlor::ui {

void DialogState::Dispatch(int controlId, Event event) {
    if (destroying || !owner.IsWindowCreated())
        return;
    if (busy && liveWhileBusy.count(controlId) == 0)
        return;
    for (const Message &m : messages) {
        if (m.controlId == controlId && m.event == event) {
            m.handler();
            return;
        }
    }
    if (event != Event::Click)
        return;
    if (controlId == kIdOk)
        owner.OnOK();
    else if (controlId == kIdCancel)
        owner.OnCancel();
}

int DialogState::FunctionKeyCommand(int number) const {
    const auto it = functionKeys.find(number);
    return it == functionKeys.end() ? 0 : it->second;
}

int DialogState::ControlKeyCommand(char letter) const {
    if (letter >= 'a' && letter <= 'z')
        letter = static_cast<char>(letter - 'a' + 'A');
    const auto it = controlKeys.find(letter);
    return it == controlKeys.end() ? 0 : it->second;
}

void Dialog::SetBusy(bool busy) {
    StateOf(*this).busy = busy;
}

bool Dialog::IsBusy() const {
    return StateOf(*this).busy;
}

void Dialog::SetLiveWhileBusy(int controlId) {
    StateOf(*this).liveWhileBusy.insert(controlId);
}

bool Dialog::OnInitDialog() {
    UpdateData(false);
    return true;
}

void Dialog::OnOK() {
    if (UpdateData(true))
        EndDialog(kIdOk);
}

void Dialog::OnCancel() {
    EndDialog(kIdCancel);
}

void Dialog::OnTimer(int) {}

std::optional<std::string> Dialog::ToolTipText(int) {
    return std::nullopt;
}

void Dialog::OnContextMenu(int, int) {}

void Dialog::BindText(int editId, std::string &member) {
    StateOf(*this).bindings.emplace_back(editId, &member);
}

bool Dialog::UpdateData(bool saveAndValidate) {
    if (!IsWindowCreated())
        return false;
    for (auto &[id, member] : StateOf(*this).bindings) {
        if (saveAndValidate)
            *member = GetDlgItemText(id);
        else
            SetDlgItemText(id, *member);
    }
    return true;
}

void Dialog::AddMessage(int controlId, Event event, std::function<void()> handler) {
    StateOf(*this).messages.push_back({controlId, event, std::move(handler)});
}

const DialogTemplate &Dialog::Template() const {
    return StateOf(*this).tmpl;
}

} // namespace vexlor::ui
