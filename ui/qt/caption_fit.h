#pragma once
// How much room a control's caption needs, and the horizontal base unit at which every caption of a
// template fits.
//
// Why: the template was laid out for a face whose Chinese glyphs are about 1.3 average Latin widths;
// with the faces available here (DejaVu Sans with WenQuanYi Micro Hei) they are about 1.7, so at the
// measured unit some Chinese captions would be cut. The horizontal unit is then widened to the smallest
// width at which none is; positions keep their proportions and the text keeps its size.

#include "ui/dialog_template.h"
#include "ui/qt/dialog_units.h"

#include <QFont>

namespace vexlor::ui::qt {

// Pixels the caption needs across (indicator and margins included), 0 for a control without caption.
int CaptionNeedWidth(const ControlTemplate &control, const QString &caption, const QFont &font);
// Pixels the caption needs down (labels: its lines; others 0, they centre one line).
int CaptionNeedHeight(const ControlTemplate &control, const QString &caption, const QFont &font);

// units with the width raised (up to twice the measured width) until every caption of the template, as
// shown (ui/shown_text.h), fits.
BaseUnits FitCaptions(const DialogTemplate &dialogTemplate, const QFont &font, BaseUnits units);

} // namespace vexlor::ui::qt
