#pragma once
// The compare window ("比较" / "Compare"), not modal: the fields in which the main window's form differs
// from a parameter file or from the drive, as commission/form_compare.h finds them, one row each (the
// field as the window names it, the window's value, the other value), or "no differences".

#include "app/monitor_window_common.h"
#include "commission/form_compare.h"

#include <string>
#include <vector>

namespace vexlor::app {

namespace compare_ids {
constexpr int kList = 1400;
constexpr int kSummary = 1401;
constexpr int kOtherSide = 1402;
} // namespace compare_ids

struct CompareRow {
    std::string field;       // the caption of the field's label ("开机运行速度[rpm]")
    std::string windowValue; // as the form shows it
    std::string otherValue;  // as the file or the drive has it
};

// The field's name as the window shows it, for a file key of the comparison ("runRpm",
// "workMode.upSwitch"); the key itself for one the window has no control for.
std::string FieldLabelOfKey(const std::string &fileKey);

const ui::DialogTemplate &CompareTemplate();

class CCompareWnd : public MonitorWindow {
  public:
    CCompareWnd();

    // Shows the rows (opening the window when it is closed): what names the other side ("文件: PATH",
    // "驱动器, 从站 1") above the table, the column caption of the other values ("文件", "驱动器").
    void ShowComparison(const std::string &otherSide, const std::string &otherColumn, std::vector<CompareRow> rows);
    const std::vector<CompareRow> &Rows() const { return m_rows; }
    void RefreshLanguage();

  protected:
    bool OnInitDialog() override;

  private:
    void SetUpList();
    std::vector<CompareRow> m_rows;
    std::string m_otherSide;
    std::string m_otherColumn = "文件";
};

extern const char *const kNoDifferencesText; // "没有不同"

} // namespace vexlor::app
