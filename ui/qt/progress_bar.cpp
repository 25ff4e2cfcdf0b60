/*
 * Drives a dialog's progress bar by control ID, keeping positions between 0 and the maximum; an ID
 * without a bar is ignored or reads as 0.
 */
#include "ui/progress_bar.h"

#include "ui/dialog.h"
#include "ui/qt/dialog_impl.h"

#include <QProgressBar>

#include <algorithm>

namespace vexlor::ui {
namespace {

QProgressBar *BarOf(const Dialog &dialog, int id) {
    return qobject_cast<QProgressBar *>(dialog.impl().Control(id));
}

} // namespace

void ProgressSetRange(Dialog &dialog, int barId, int maximum) {
    if (QProgressBar *bar = BarOf(dialog, barId)) {
        // Qt resets a bar whose value falls outside a new range, so the value is fitted first: 80
        // becomes 50 under a maximum of 50. The maximum is at least 1 because Qt shows a range of
        // 0 to 0 as a busy indicator.
        const int kept = std::clamp(bar->value(), 0, std::max(maximum, 1));
        bar->setRange(0, std::max(maximum, 1));
        bar->setValue(kept);
    }
}

void ProgressSetPos(Dialog &dialog, int barId, int position) {
    if (QProgressBar *bar = BarOf(dialog, barId))
        bar->setValue(std::clamp(position, 0, bar->maximum()));
}

int ProgressGetPos(const Dialog &dialog, int barId) {
    const QProgressBar *bar = BarOf(dialog, barId);
    // A bar that has had no value set reports -1, which reads as 0 here.
    return bar ? std::max(bar->value(), 0) : 0;
}

int ProgressGetRange(const Dialog &dialog, int barId) {
    const QProgressBar *bar = BarOf(dialog, barId);
    return bar ? bar->maximum() : 0;
}

} // namespace vexlor::ui
