#include "ui/qt/control_factory.h"

#include "ui/qt/dialog_impl.h"
#include "ui/qt/dialog_window.h"
#include "ui/qt/list_widget.h"
#include "ui/qt/painter_canvas.h"
#include "ui/qt/single_line_edit.h"
#include "ui/qt/text.h"
#include "ui/shown_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <qdrawutil.h>

#include <algorithm>

namespace vexlor::ui::qt {
namespace {

// Check boxes and radio buttons take a click anywhere on their template rectangle, as the platform's
// buttons do, not only on the indicator and the caption.
class PlatformCheckBox : public QCheckBox {
  public:
    using QCheckBox::QCheckBox;

  protected:
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};

class PlatformRadioButton : public QRadioButton {
  public:
    using QRadioButton::QRadioButton;

  protected:
    void nextCheckState() override { setChecked(true); }
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};

// A group box drawn as the native dialog draws one: the frame starts half a text line below the top of
// the rectangle, titled or not, and the caption stands in the frame's top line (the style would put it
// above the frame and start a titled frame a whole line lower than an untitled one).
class PlatformGroupBox : public QGroupBox {
  public:
    using QGroupBox::QGroupBox;

  protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        const QFontMetrics fm(font());
        const int lineY = fm.height() / 2;
        // The etched line of the platform's group box (the style's frame would move down for a title).
        qDrawShadeRect(&painter, rect().adjusted(0, lineY, 0, 0), palette(), true, 1, 0);
        if (title().isEmpty())
            return;
        // The caption's own background breaks the frame line where it stands.
        constexpr int kIndent = 8;
        constexpr int kGap = 2;
        const int textWidth = std::min(fm.horizontalAdvance(title()), width() - 2 * (kIndent + kGap));
        const int x = (alignment() & Qt::AlignHCenter) != 0 ? (width() - textWidth) / 2 : kIndent + kGap;
        const QRect textRect(x, 0, textWidth, fm.height());
        painter.fillRect(textRect.adjusted(-kGap, 0, kGap, 0), palette().brush(backgroundRole()));
        painter.setPen(
            palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title());
    }
};

bool Has(const ControlTemplate &c, unsigned flag) {
    return (c.styles & flag) != 0;
}

QWidget *MakeWidget(const ControlTemplate &c, DialogWindow &window) {
    const QString caption = CaptionToQt(ShownText(c.caption ? c.caption : ""));
    switch (c.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton: {
        auto *button = new QPushButton(caption, &window);
        button->setAutoDefault(false);
        button->setDefault(c.kind == ControlKind::DefPushButton);
        return button;
    }
    case ControlKind::CheckBox:
        return new PlatformCheckBox(caption, &window);
    case ControlKind::RadioButton: {
        auto *radio = new PlatformRadioButton(caption, &window);
        radio->setAutoExclusive(false); // the dialog's groups decide, not the parent widget
        return radio;
    }
    case ControlKind::EditBox: {
        auto *edit = new SingleLineEdit(&window);
        edit->setAlignment(Has(c, style::kCentre) ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
        edit->setFrame(Has(c, style::kBorder));
        return edit;
    }
    case ControlKind::Label: {
        auto *label = new QLabel(caption, &window);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment((Has(c, style::kCentre) ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
        // A label without notify lets the mouse through, as the platform's static controls do.
        label->setAttribute(Qt::WA_TransparentForMouseEvents, !Has(c, style::kNotify));
        return label;
    }
    case ControlKind::GroupBox: {
        auto *group = new PlatformGroupBox(caption, &window);
        group->setAlignment(Has(c, style::kCentre) ? Qt::AlignHCenter : Qt::AlignLeft);
        group->setAttribute(Qt::WA_TransparentForMouseEvents);
        return group;
    }
    case ControlKind::ComboBox: {
        auto *combo = new QComboBox(&window);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setDuplicatesEnabled(true);
        combo->setCompleter(nullptr);
        combo->setMaxVisibleItems(30);
        return combo;
    }
    case ControlKind::Canvas:
        return new CanvasWidget(&window);
    case ControlKind::ListView:
        return new ListWidget(&window);
    case ControlKind::ProgressBar: {
        auto *bar = new QProgressBar(&window);
        bar->setTextVisible(false); // as the platform's bar: the window says where the work stands
        bar->setRange(0, 100);
        bar->setValue(0);
        return bar;
    }
    }
    return nullptr;
}

// The focus policy of the platform: controls with a tab stop take Tab and clicks, others clicks only.
void SetFocusPolicy(QWidget *widget, const ControlTemplate &c) {
    switch (c.kind) {
    case ControlKind::Label:
    case ControlKind::GroupBox:
    case ControlKind::Canvas:
    case ControlKind::ProgressBar:
        widget->setFocusPolicy(Qt::NoFocus);
        break;
    default:
        widget->setFocusPolicy(Has(c, style::kTabStop) ? Qt::StrongFocus : Qt::ClickFocus);
        break;
    }
}

// Combo boxes: the template's height includes the drop-down list; the closed box is as tall as the
// platform draws it.
QRect Placement(const ControlTemplate &c, const BaseUnits &units, QWidget *widget) {
    QRect r = MapDialogRect(units, c.x, c.y, c.width, c.height);
    if (c.kind == ControlKind::ComboBox)
        r.setHeight(std::min(r.height(), widget->sizeHint().height()));
    return r;
}

// A typed text selects the first entry that starts with it (ignoring case), or none; the text stays.
void FollowTypedText(QComboBox *combo, const QString &typed) {
    int match = -1;
    if (!typed.isEmpty()) {
        for (int i = 0; i < combo->count(); ++i) {
            if (combo->itemText(i).startsWith(typed, Qt::CaseInsensitive)) {
                match = i;
                break;
            }
        }
    }
    QLineEdit *edit = combo->lineEdit();
    const int cursor = edit->cursorPosition();
    const QSignalBlocker block(combo);
    combo->setCurrentIndex(match);
    edit->setText(typed);
    edit->setCursorPosition(cursor);
}

void Connect(Dialog::Impl &impl, std::size_t index, QWidget *widget, DialogWindow &window) {
    const ControlTemplate &c = impl.tmpl.controls[index];
    window.Watch(widget, index);
    if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        QObject::connect(button, &QAbstractButton::clicked, &window, [&impl, index, id = c.id] {
            if (impl.tmpl.controls[index].kind == ControlKind::RadioButton)
                impl.CheckRadioInGroup(index);
            impl.Dispatch(id, Event::Click);
        });
    }
    if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        window.Watch(combo->lineEdit(), index);
        QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo,
                         [combo](const QString &typed) { FollowTypedText(combo, typed); });
    }
}

} // namespace

void BuildControls(Dialog::Impl &impl, DialogWindow &window) {
    impl.controls.clear();
    impl.byId.clear();
    impl.radioGroup.clear();
    impl.captions.clear();
    int group = 0;
    for (std::size_t i = 0; i < impl.tmpl.controls.size(); ++i) {
        const ControlTemplate &c = impl.tmpl.controls[i];
        // A group runs from a control with the group mark up to the next one.
        if (Has(c, style::kGroup))
            ++group;
        QWidget *widget = MakeWidget(c, window);
        widget->setFont(impl.font);
        SetFocusPolicy(widget, c);
        widget->setGeometry(Placement(c, impl.units, widget));
        widget->setEnabled(!Has(c, style::kDisabled));
        impl.controls.push_back(widget);
        impl.radioGroup.push_back(group);
        impl.captions.emplace_back(c.caption ? c.caption : "");
        if (c.id != -1)
            impl.byId.emplace(c.id, i);
        Connect(impl, i, widget, window);
    }
    // Group boxes lie beneath the controls they frame.
    for (std::size_t i = 0; i < impl.controls.size(); ++i)
        if (impl.tmpl.controls[i].kind == ControlKind::GroupBox)
            impl.controls[i]->lower();
}

void PlaceControls(Dialog::Impl &impl) {
    for (std::size_t i = 0; i < impl.controls.size(); ++i)
        impl.controls[i]->setGeometry(Placement(impl.tmpl.controls[i], impl.units, impl.controls[i]));
}

} // namespace vexlor::ui::qt
