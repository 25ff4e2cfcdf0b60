#include "ui/qt/caption_fit.h"

#include "ui/qt/text.h"
#include "ui/shown_text.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStringList>
#include <QStyle>

#include <vector>

namespace vexlor::ui::qt {

int CaptionNeedWidth(const ControlTemplate &control, const QString &caption, const QFont &font) {
    if (caption.isEmpty())
        return 0;
    const QFontMetrics fm(font);
    int text = 0;
    for (const QString &line : caption.split(QLatin1Char('\n')))
        text = std::max(text, fm.horizontalAdvance(line));
    QStyle *style = QApplication::style();
    switch (control.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton:
        return text + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth) + 2;
    case ControlKind::CheckBox:
        return text + style->pixelMetric(QStyle::PM_IndicatorWidth) +
               style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
    case ControlKind::RadioButton:
        return text + style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
               style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
    case ControlKind::GroupBox:
        return text + 16; // the frame's corners on both sides of the title
    case ControlKind::Label:
        return text;
    case ControlKind::EditBox:
    case ControlKind::ComboBox:
    case ControlKind::Canvas:
    case ControlKind::ListView:
    case ControlKind::ProgressBar:
        return 0;
    }
    return 0;
}

int CaptionNeedHeight(const ControlTemplate &control, const QString &caption, const QFont &font) {
    if (control.kind != ControlKind::Label || caption.isEmpty())
        return 0;
    return QFontMetrics(font).height() * static_cast<int>(caption.count(QLatin1Char('\n')) + 1);
}

BaseUnits FitCaptions(const DialogTemplate &dialogTemplate, const QFont &font, BaseUnits units) {
    std::vector<int> need;
    for (const ControlTemplate &c : dialogTemplate.controls)
        need.push_back(CaptionNeedWidth(c, CaptionToQt(ShownText(c.caption ? c.caption : "")), font));
    const int measured = units.width;
    for (; units.width < 2 * measured; ++units.width) {
        bool fits = true;
        for (std::size_t i = 0; i < dialogTemplate.controls.size(); ++i) {
            const ControlTemplate &c = dialogTemplate.controls[i];
            if (need[i] > MapDialogRect(units, c.x, c.y, c.width, c.height).width()) {
                fits = false;
                break;
            }
        }
        if (fits)
            break;
    }
    return units;
}

} // namespace vexlor::ui::qt
