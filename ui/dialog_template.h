#pragma once
// A dialog template as data, in the manner of a resource file: the dialog's caption, size, font and
// frame, and one row per control (ID, kind, caption, position and size in dialog units, style flags).
// Template order is the tab order and the order in which the controls are created.
//
// Dialog units: one horizontal unit is a quarter of the dialog font's average character width, one
// vertical unit an eighth of its height. Captions are UTF-8; "\r\n" in a caption is a line break.

#include <vector>

namespace vexlor::ui {

enum class ControlKind {
    PushButton,
    DefPushButton, // the dialog's default button: Enter outside a push button presses it
    EditBox,
    Label,
    GroupBox,
    CheckBox,    // automatic: a click toggles it
    RadioButton, // automatic: a click checks it and unchecks the others of its group
    ComboBox,    // drop-down with an edit field; the height includes the drop-down list
    Canvas,      // an area the dialog draws itself (ui/canvas.h)
    ListView,    // a table of rows and columns filled on demand (ui/list_view.h)
    ProgressBar, // a bar that fills as a piece of work goes on (ui/progress_bar.h)
};

// Control style flags.
namespace style {
constexpr unsigned kGroup = 1u << 0;      // starts a group; radio buttons exclude each other per group
constexpr unsigned kTabStop = 1u << 1;    // reached with the Tab key
constexpr unsigned kNotify = 1u << 2;     // a label that takes mouse events (and so tool tips)
constexpr unsigned kCentre = 1u << 3;     // centred text (labels, group-box captions, edit boxes)
constexpr unsigned kSunkenEdge = 1u << 4; // a sunken (client) edge
constexpr unsigned kStaticEdge = 1u << 5; // a thin static edge
constexpr unsigned kDisabled = 1u << 6;   // disabled when created
constexpr unsigned kSort = 1u << 7;    // combo box sorts added entries (insertion at a position never sorts)
constexpr unsigned kVScroll = 1u << 8; // vertical scroll bar in the drop-down list
constexpr unsigned kBorder = 1u << 9;  // edit box with a border
constexpr unsigned kAutoHScroll = 1u << 10; // edit box scrolls horizontally while typing
} // namespace style

// Dialog frame flags.
namespace frame {
constexpr unsigned kCaption = 1u << 0;
constexpr unsigned kSystemMenu = 1u << 1;
constexpr unsigned kSizingBorder = 1u << 2; // resizable; the controls keep their positions
constexpr unsigned kMinimiseBox = 1u << 3;
constexpr unsigned kMaximiseBox = 1u << 4;
constexpr unsigned kModalFrame = 1u << 5;
constexpr unsigned kAppWindow = 1u << 6; // shown in the task bar
} // namespace frame

struct ControlTemplate {
    int id; // -1 for controls that are never addressed
    ControlKind kind;
    const char *caption;
    int x, y, width, height; // dialog units
    unsigned styles;
};

struct DialogTemplate {
    int id;
    const char *caption;
    int width, height; // client area, dialog units
    const char *fontFace;
    int pointSize;
    unsigned frames;
    std::vector<ControlTemplate> controls;
};

} // namespace vexlor::ui
