#pragma once
// Operator input on the real widgets of a dialog, for tests: the events reach the controls as a click,
// typing, a key or a resting mouse would deliver them.

#include "ui/dialog.h"

#include <optional>
#include <string>
#include <vector>

namespace vexlor::ui::test {

enum class Key { Enter, Escape, Tab, F12 };

// Clicks a push button, check box or radio button (nothing when it is disabled).
void Click(Dialog &dialog, int id);
// Types text into an edit box or the edit field of a combo box, replacing what it held.
void Type(Dialog &dialog, int id, const std::string &text);
// Puts text on the clipboard and pastes it into an edit box or the edit field of a combo box, replacing
// what it held: with the paste key (Ctrl+V) or the Paste command of the edit's own context menu.
enum class PasteBy { Key, Menu };
void Paste(Dialog &dialog, int id, const std::string &text, PasteBy by = PasteBy::Key);
// Chooses entry index of a combo box's list, as picking it with the mouse does.
void Choose(Dialog &dialog, int id, int index);
// Gives the control the keyboard focus (the window is activated first).
void Focus(Dialog &dialog, int id);
// Presses a key on the control that has the focus (id 0) or on the given control.
void Press(Dialog &dialog, Key key, int id = 0);
// Presses Ctrl and a letter ('A'..'Z') on the control that has the focus (id 0) or on the given control.
void PressControlKey(Dialog &dialog, char letter, int id = 0);
// Answers the next file dialog of the platform (ui/file_dialog.h) as an operator would: once it shows,
// typed goes, key by key, to whatever control has its keyboard focus, then Return. Gives up after
// timeoutMs without a file dialog.
void TypeIntoNextFileDialog(const std::string &typed, int timeoutMs = 10000);
// Clicks the window's close box.
void CloseBox(Dialog &dialog);
// Lets the mouse rest on the control; returns the tool tip shown, or nothing when none appears.
std::optional<std::string> HoverToolTip(Dialog &dialog, int id);
// The message box shown at the moment (not hooked): its text, after pressing its OK button.
std::optional<std::string> AnswerMessageBox();
// The control's position and size in pixels, relative to the dialog's client area.
struct PixelRect {
    int x, y, width, height;
};
PixelRect Geometry(Dialog &dialog, int id);
// The pixels of one horizontal and one vertical dialog unit times 4 and 8 (the dialog's base units).
PixelRect BaseUnits(Dialog &dialog);
// The family that renders the dialog's Latin text, and whether every character of text has a glyph in
// one of the dialog's font families.
std::string FontFamily(Dialog &dialog);
bool FontCovers(Dialog &dialog, const std::string &text);
// The controls whose caption does not fit the room the control gives it, and the column captions of a
// list that do not fit their column (the list's ID), as ClippedLine lines.
std::vector<std::string> ClippedCaptions(Dialog &dialog);
// The controls that do not stand where the template puts them (the closed height of a combo box aside),
// as MisplacedLine lines.
std::vector<std::string> MisplacedControls(Dialog &dialog);
// The lines of the two layout checks, written alike on every platform. "ID caption": a control that does
// not stand where the template puts it.
inline std::string MisplacedLine(int id, const std::string &caption) {
    return std::to_string(id) + " " + caption;
}
// "ID caption (needs WxH, has WxH)": a control whose caption needs more room than it has, in pixels.
inline std::string ClippedLine(int id, const std::string &caption, int needWidth, int needHeight, int width,
                               int height) {
    return MisplacedLine(id, caption) + " (needs " + std::to_string(needWidth) + "x" +
           std::to_string(needHeight) + ", has " + std::to_string(width) + "x" + std::to_string(height) + ")";
}
// Whether the window shows as a window of its own with the layer's application icon.
bool HasWindowIcon(Dialog &dialog);

} // namespace vexlor::ui::test
