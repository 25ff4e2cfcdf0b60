#pragma once
// For the documentation's screenshots (the Qt layer implements it; the images of docs/ come from the
// Linux build under Xvfb): a window as the screen shows it, saved as PNG.

#include "ui/dialog.h"

#include <string>

namespace vexlor::ui::test {

// Saves the window's picture as PNG at path; with withPopup, the screen's picture of the window and of
// the pop-up menu open over it. False when the window does not exist or the file could not be written.
bool SaveWindowImage(Dialog &dialog, const std::string &path, bool withPopup = false);

// Closes the pop-up menu that is open (as Escape does); false when none is.
bool CloseOpenPopupMenu();

} // namespace vexlor::ui::test
