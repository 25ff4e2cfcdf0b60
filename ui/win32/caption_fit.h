#pragma once
// How much room a control's caption needs, and the horizontal base unit at which every caption of a
// dialog fits.
//
// Why: the templates were laid out for a face whose Chinese glyphs are about 1.3 average Latin widths.
// With the faces a system offers for the Chinese glyphs (linked or substituted behind the template's
// face) they are often 1.7 or more, so at the dialog manager's base unit some Chinese captions would be
// cut. The horizontal unit is then widened to the smallest width at which none is; positions keep their
// proportions and the text keeps its size. Where every caption fits, nothing moves.

#include "ui/dialog_template.h"
#include "ui/win32/windows_api.h"

#include <string>
#include <vector>

namespace vexlor::ui::win32 {

// Pixels per 4 horizontal and per 8 vertical dialog units.
struct BaseUnits {
    int width;
    int height;
};

// The template rectangle in pixels of the client area, each edge mapped as the dialog manager maps it.
RECT MapTemplateRect(const BaseUnits &units, int x, int y, int width, int height);

// Pixels the caption needs across in the font (indicator and margins included), 0 without caption.
int CaptionNeedWidth(HDC dc, HFONT font, const ControlTemplate &control, const std::wstring &caption);
// Pixels a label's caption needs down (its lines); 0 for other controls, which centre one line.
int CaptionNeedHeight(HDC dc, HFONT font, const ControlTemplate &control, const std::wstring &caption);

// units with the width raised (up to twice the measured width) until every caption of the template fits.
BaseUnits FitCaptions(HWND dialog, const DialogTemplate &dialogTemplate, BaseUnits units);

// Puts the controls (template order) and the dialog's client area where the template puts them at units.
void PlaceControls(HWND dialog, const DialogTemplate &dialogTemplate, const std::vector<HWND> &controls,
                   const BaseUnits &units);

} // namespace vexlor::ui::win32
