#include "ui/win32/dialog_template_buffer.h"

#include "ui/shown_text.h"

#include "ui/win32/gdi_canvas.h"
#include "ui/win32/windows_api.h"

#include <cstring>
#include <string>

namespace vexlor::ui::win32 {
namespace {

// The predefined window classes of a dialog template item, by atom.
constexpr WORD kButtonClass = 0x0080;
constexpr WORD kEditClass = 0x0081;
constexpr WORD kStaticClass = 0x0082;
constexpr WORD kComboBoxClass = 0x0085;

// Appends items of the template's little-endian layout to a byte buffer.
class Writer {
  public:
    void Word(WORD w) { Raw(&w, sizeof w); }
    void Dword(DWORD d) { Raw(&d, sizeof d); }
    void Short(short s) { Raw(&s, sizeof s); }
    void Byte(BYTE b) { Raw(&b, sizeof b); }
    void String(const std::wstring &s) {
        for (wchar_t c : s)
            Word(static_cast<WORD>(c));
        Word(0);
    }
    void AlignDword() {
        while (bytes_.size() % 4 != 0)
            bytes_.push_back(0);
    }
    std::vector<std::uint32_t> Finish() {
        AlignDword();
        std::vector<std::uint32_t> out(bytes_.size() / 4);
        std::memcpy(out.data(), bytes_.data(), bytes_.size());
        return out;
    }

  private:
    void Raw(const void *p, std::size_t n) {
        const auto *b = static_cast<const unsigned char *>(p);
        bytes_.insert(bytes_.end(), b, b + n);
    }
    std::vector<unsigned char> bytes_;
};

bool Has(const ControlTemplate &c, unsigned flag) {
    return (c.styles & flag) != 0;
}

WORD ClassOf(ControlKind kind) {
    switch (kind) {
    case ControlKind::EditBox:
        return kEditClass;
    case ControlKind::Label:
        return kStaticClass;
    case ControlKind::ComboBox:
        return kComboBoxClass;
    default:
        return kButtonClass;
    }
}

// The classes that have no atom: by name.
const wchar_t *ClassNameOf(ControlKind kind) {
    switch (kind) {
    case ControlKind::Canvas:
        return CanvasClassName();
    case ControlKind::ListView:
        return WC_LISTVIEWW;
    case ControlKind::ProgressBar:
        return PROGRESS_CLASSW;
    default:
        return nullptr;
    }
}

DWORD KindStyle(const ControlTemplate &c) {
    switch (c.kind) {
    case ControlKind::PushButton:
        return BS_PUSHBUTTON;
    case ControlKind::DefPushButton:
        return BS_DEFPUSHBUTTON;
    case ControlKind::CheckBox:
        return BS_AUTOCHECKBOX;
    case ControlKind::RadioButton:
        return BS_AUTORADIOBUTTON;
    case ControlKind::GroupBox:
        return BS_GROUPBOX | (Has(c, style::kCentre) ? BS_CENTER : 0);
    case ControlKind::EditBox:
        return (Has(c, style::kCentre) ? ES_CENTER : ES_LEFT) |
               (Has(c, style::kAutoHScroll) ? ES_AUTOHSCROLL : 0) | (Has(c, style::kBorder) ? WS_BORDER : 0);
    case ControlKind::Label:
        return (Has(c, style::kCentre) ? SS_CENTER : SS_LEFT) | (Has(c, style::kNotify) ? SS_NOTIFY : 0);
    case ControlKind::ComboBox:
        return CBS_DROPDOWN | (Has(c, style::kSort) ? CBS_SORT : 0) |
               (Has(c, style::kVScroll) ? WS_VSCROLL : 0);
    case ControlKind::Canvas:
        return 0;
    case ControlKind::ListView:
        return LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS;
    case ControlKind::ProgressBar:
        return PBS_SMOOTH;
    }
    return 0;
}

DWORD DialogStyle(const DialogTemplate &t) {
    // Centred on the screen as the operator expects a dialog program to open (not at 0,0).
    DWORD s = WS_POPUP | DS_SETFONT | DS_CENTER;
    // The platform's logical dialog face: the shell font flag maps it to the face of the system.
    if (std::strcmp(t.fontFace, "MS Shell Dlg") == 0)
        s |= DS_SHELLFONT;
    if (t.frames & frame::kCaption)
        s |= WS_CAPTION;
    if (t.frames & frame::kSystemMenu)
        s |= WS_SYSMENU;
    if (t.frames & frame::kSizingBorder)
        s |= WS_THICKFRAME;
    if (t.frames & frame::kMinimiseBox)
        s |= WS_MINIMIZEBOX;
    if (t.frames & frame::kMaximiseBox)
        s |= WS_MAXIMIZEBOX;
    if (t.frames & frame::kModalFrame)
        s |= DS_MODALFRAME;
    return s;
}

} // namespace

std::uint32_t ControlStyle(const ControlTemplate &c) {
    DWORD s = WS_CHILD | WS_VISIBLE | KindStyle(c);
    if (Has(c, style::kGroup))
        s |= WS_GROUP;
    if (Has(c, style::kTabStop))
        s |= WS_TABSTOP;
    if (Has(c, style::kDisabled))
        s |= WS_DISABLED;
    return s;
}

std::uint32_t ControlExStyle(const ControlTemplate &c) {
    DWORD s = 0;
    if (Has(c, style::kSunkenEdge))
        s |= WS_EX_CLIENTEDGE;
    if (Has(c, style::kStaticEdge))
        s |= WS_EX_STATICEDGE;
    return s;
}

std::vector<std::uint32_t> BuildDialogTemplate(const DialogTemplate &t) {
    Writer w;
    // DLGTEMPLATEEX
    w.Word(1);      // dlgVer
    w.Word(0xFFFF); // signature: the extended template
    w.Dword(0);     // helpID
    w.Dword((t.frames & frame::kAppWindow) ? WS_EX_APPWINDOW : 0);
    w.Dword(DialogStyle(t));
    w.Word(static_cast<WORD>(t.controls.size()));
    w.Short(0); // x, y: the platform's default place
    w.Short(0);
    w.Short(static_cast<short>(t.width));
    w.Short(static_cast<short>(t.height));
    w.Word(0); // no menu
    w.Word(0); // the dialog class
    w.String(Widen(ShownText(t.caption ? t.caption : "")));
    w.Word(static_cast<WORD>(t.pointSize));
    w.Word(FW_NORMAL);
    w.Byte(FALSE);           // italic
    w.Byte(DEFAULT_CHARSET); // the face's glyphs, with the system's font links for the others
    w.String(Widen(t.fontFace ? t.fontFace : "MS Shell Dlg"));

    for (const ControlTemplate &c : t.controls) {
        // DLGITEMTEMPLATEEX, DWORD-aligned
        w.AlignDword();
        w.Dword(0); // helpID
        w.Dword(ControlExStyle(c));
        w.Dword(ControlStyle(c));
        w.Short(static_cast<short>(c.x));
        w.Short(static_cast<short>(c.y));
        w.Short(static_cast<short>(c.width));
        w.Short(static_cast<short>(c.height));
        w.Dword(static_cast<DWORD>(c.id));
        if (const wchar_t *name = ClassNameOf(c.kind)) {
            w.String(name);
        } else {
            w.Word(0xFFFF);
            w.Word(ClassOf(c.kind));
        }
        w.String(Widen(ShownText(c.caption ? c.caption : "")));
        w.Word(0); // no creation data
    }
    return w.Finish();
}

} // namespace vexlor::ui::win32
