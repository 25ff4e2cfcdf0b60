#pragma once
// The platform's side of ui::MessageBox (ui/message_box.h): the box itself, once no hook takes the text.

#include <string>

namespace vexlor::ui {

// Shows text with an OK button under title and returns once it is pressed.
void ShowMessageBoxWindow(const std::string &title, const std::string &text);

} // namespace vexlor::ui
