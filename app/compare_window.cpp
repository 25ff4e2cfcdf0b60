/*
 * Shows a table of differing values in a window that can be refilled while it stays open.
 * ShowComparison keeps the rows and titles as members, and SetUpList carries them to the controls,
 * either directly or through OnInitDialog when the window must first be opened. The list holds no
 * rows of its own here: it asks a callback that reads the kept ones. FieldLabelOfKey needs no
 * window and turns a file key into the label an operator knows.
 */
#include "app/compare_window.h"

#include "app/main_dialog_form.h"
#include "app/main_dialog_template.h"
#include "ui/list_view.h"

#include <cstring>

namespace vexlor::app {

const char *const kNoDifferencesText = "没有不同";

namespace {

namespace id = compare_ids;
using ui::ControlKind;
constexpr unsigned kTab = ui::style::kTabStop;

// The trigger levels have a pair of radio buttons each; the row names the pair.
struct LevelLabel {
    const char *fileKey;
    const char *label;
};
constexpr LevelLabel kLevelLabels[] = {
    {"workMode.upSwitch", "UP开关触发电平"},
    {"workMode.dwSwitch", "DW开关触发电平"},
    {"workMode.zeroSwitch", "零位开关触发电平"},
};

const char *CaptionOfControl(int controlId) {
    for (const ui::ControlTemplate &c : MainDialogTemplate().controls)
        if (c.id == controlId)
            return c.caption;
    return nullptr;
}

} // namespace

// Tries the parameter fields, then the radio button pairs, then the single work mode controls. A
// match without a caption does not end the search, and a key that nothing names comes back
// unchanged.
std::string FieldLabelOfKey(const std::string &fileKey) {
    for (const ParameterField &f : kParameterFields)
        if (f.fileKey && fileKey == f.fileKey)
            if (const char *caption = FieldCaption(f.id))
                return caption;
    for (const LevelLabel &l : kLevelLabels)
        if (fileKey == l.fileKey)
            return l.label;
    // The two tables are read with one index, so their entries must stay in the same order. A bit
    // with a second control is passed over; without a row in kLevelLabels its bare key would be
    // shown.
    for (std::size_t i = 0; i < std::size(kWorkModeBits); ++i)
        if (fileKey == std::string("workMode.") + kWorkModeBits[i].fileKey && kWorkModeBindings[i].highControlId == 0)
            if (const char *caption = CaptionOfControl(kWorkModeBindings[i].controlId))
                return caption;
    return fileKey;
}

const ui::DialogTemplate &CompareTemplate() {
    static const ui::DialogTemplate dialog{
        1400,
        "比较",
        300,
        170,
        "MS Shell Dlg",
        8,
        kMonitorFrames,
        {
            {id::kOtherSide, ControlKind::Label, "", 4, 4, 292, 8, 0},
            {id::kList, ControlKind::ListView, "", 4, 15, 292, 129, kTab | ui::style::kSunkenEdge},
            {id::kSummary, ControlKind::Label, "", 4, 152, 236, 8, 0},
            {ui::kIdCancel, ControlKind::PushButton, "关闭", 246, 149, 50, 14, kTab},
        }};
    return dialog;
}

CCompareWnd::CCompareWnd() : MonitorWindow(CompareTemplate()) {}

void CCompareWnd::ShowComparison(const std::string &otherSide, const std::string &otherColumn,
                                 std::vector<CompareRow> rows) {
    // The members are set before Open, because OnInitDialog already fills the list from them.
    m_otherSide = otherSide;
    m_otherColumn = otherColumn;
    m_rows = std::move(rows);
    if (!IsWindowCreated()) {
        Open(); // OnInitDialog shows the rows
        return;
    }
    SetUpList();
}

void CCompareWnd::SetUpList() {
    // The columns are set on each call since the third caption changes with the other side, a file
    // or the drive.
    ui::ListSetColumns(*this, id::kList, {{"参数", 110}, {"窗口", 80}, {m_otherColumn, 80}},
                       ui::ListRows{[this](int row, int column) {
                                        // The row is checked against the rows held at the time of
                                        // asking: with 3 rows, -1 and 3 both give an empty cell.
                                        if (row < 0 || static_cast<std::size_t>(row) >= m_rows.size())
                                            return std::string();
                                        const CompareRow &r = m_rows[static_cast<std::size_t>(row)];
                                        return column == 0 ? r.field : column == 1 ? r.windowValue : r.otherValue;
                                    },
                                    {}});
    ui::ListSetRowCount(*this, id::kList, static_cast<int>(m_rows.size()), false);
    SetDlgItemText(id::kOtherSide, m_otherSide);
    SetDlgItemText(id::kSummary, m_rows.empty() ? std::string(kNoDifferencesText)
                                                : std::to_string(m_rows.size()) + " 处不同");
}

bool CCompareWnd::OnInitDialog() {
    MonitorWindow::OnInitDialog();
    SetUpList();
    return true;
}

void CCompareWnd::RefreshLanguage() {
    // A closed window needs nothing, as its next opening runs SetUpList anyway.
    if (!IsWindowCreated())
        return;
    RefreshShownTexts();
    SetUpList();
}

} // namespace vexlor::app
