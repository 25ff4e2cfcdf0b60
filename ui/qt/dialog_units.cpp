#include "ui/qt/dialog_units.h"

#include <QFontMetrics>
#include <QStringList>

namespace vexlor::ui::qt {
namespace {

// The rounding of the platform's MulDiv for non-negative values.
int MulDiv(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

} // namespace

QFont DialogFont(const char *face, int pointSize) {
    QFont font;
    // DejaVu Sans stands in for the Windows dialog faces (Trebuchet MS, MS Shell Dlg) where they are
    // missing; WenQuanYi Micro Hei supplies the Chinese glyphs.
    QStringList families{QString::fromUtf8(face), QStringLiteral("DejaVu Sans"),
                         QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Droid Sans Fallback")};
    families.removeDuplicates();
    font.setFamilies(families);
    font.setPointSize(pointSize);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

BaseUnits BaseUnitsOf(const QFont &font) {
    const QFontMetrics metrics(font);
    const int letters =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // (letters / 26 + 1) / 2: the average of the 52 letters, rounded to whole pixels.
    BaseUnits units{(letters / 26 + 1) / 2, metrics.height()};
    if (units.width < 1)
        units.width = 1;
    if (units.height < 1)
        units.height = 1;
    return units;
}

QRect MapDialogRect(const BaseUnits &units, int x, int y, int width, int height) {
    // Edges are mapped one by one, as the platform maps a rectangle.
    const int left = MulDiv(x, units.width, 4);
    const int top = MulDiv(y, units.height, 8);
    const int right = MulDiv(x + width, units.width, 4);
    const int bottom = MulDiv(y + height, units.height, 8);
    return QRect(left, top, right - left, bottom - top);
}

} // namespace vexlor::ui::qt
