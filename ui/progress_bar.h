#pragma once
// A progress bar (ControlKind::ProgressBar): a bar that fills from 0 to its range as a long piece of
// work goes on. It shows no text of its own; a label beside it says where the work stands.
// Operations on another ID, or before the window exists, do nothing and give 0.

namespace vexlor::ui {

class Dialog;

// The range is 0 to maximum (at least 1); a bar starts with 0 to 100. The position is kept inside it.
void ProgressSetRange(Dialog &dialog, int barId, int maximum);
void ProgressSetPos(Dialog &dialog, int barId, int position);
int ProgressGetPos(const Dialog &dialog, int barId);
int ProgressGetRange(const Dialog &dialog, int barId);

} // namespace vexlor::ui
