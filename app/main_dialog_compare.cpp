// Comparing the main window's form with a parameter file or with the drive, by the shell's comparison
// (commission/form_compare.h); the compare window lists what differs. Nothing is written to the drive
// and the form stays as it is.
#include "app/compare_window.h"
#include "app/main_dialog.h"
#include "app/main_dialog_form.h"
#include "app/main_dialog_ids.h"
#include "app/parameter_file_actions.h"
#include "commission/form_compare.h"
#include "drive/parameter_read.h"
#include "drive/register_words.h"
#include "ui/file_dialog.h"
#include "ui/message_box.h"

#include <map>

namespace vexlor::app {

const char *const kCompareWithFileText = "与文件比较...";
const char *const kCompareWithDriveText = "与驱动器比较";

namespace {

// The rows of the differences. The window's own texts are shown as typed ("250" stays "250" though it
// compares equal to "250.0").
std::vector<CompareRow> RowsOf(const std::vector<FieldDifference> &differences, bool windowIsDriveSide,
                               const ParameterForm &windowForm) {
    std::map<std::string, std::string> typed;
    for (const ParameterField &f : kParameterFields)
        if (f.kind == FieldKind::kText)
            typed[f.fileKey] = windowForm.Text(f);
    std::vector<CompareRow> rows;
    for (const FieldDifference &d : differences) {
        std::string windowValue = windowIsDriveSide ? d.driveValue : d.fileValue;
        const std::string other = windowIsDriveSide ? d.fileValue : d.driveValue;
        const auto it = typed.find(d.field);
        if (it != typed.end() && windowValue.find(" (0x") == std::string::npos)
            windowValue = it->second;
        rows.push_back({FieldLabelOfKey(d.field), windowValue, other});
    }
    return rows;
}

} // namespace

void CMyVexlorToolDlg::OnCompareWithFile() {
    const std::optional<std::string> path = ui::AskOpenFileName(*this, ParameterFileRequest(false));
    if (!path)
        return;
    RememberParameterFolder(*path);
    const ParameterForm windowForm = TakeForm(*this);
    ParameterForm fileForm;
    ParameterFileInfo info;
    const std::vector<std::string> problems = ReadParameterFileAt(*path, ValueChecks::kStructure, fileForm, info);
    if (!problems.empty()) {
        std::string why;
        for (const std::string &p : problems)
            why += (why.empty() ? "" : "\n") + p;
        ui::MessageBox("参数文件不能比较:\n" + why);
        return;
    }
    // The window's texts go the way a save would take them, as the file's do, so that "250" and
    // "250.0" are the same speed.
    m_wndCompare.ShowComparison("文件: " + *path, "文件",
                                RowsOf(CompareForms(FormAfterSave(windowForm), fileForm), true, windowForm));
}

void CMyVexlorToolDlg::OnCompareWithDrive() {
    const ParameterForm windowForm = TakeForm(*this);
    const ParameterRead read = ReadDriveAsItIs();
    for (const ExchangeResult &r : read.blocks)
        if (!r.ok())
            return; // the status line shows the failed block, as a read shows it
    ParameterForm driveForm;
    DecodeWords(read.words, driveForm);
    // The words of the last read count for the fields that still show them.
    const RegisterWords *windowWords = HoldsEveryBlock(m_readWords) ? &m_readWords : nullptr;
    m_wndCompare.ShowComparison("驱动器, 从站 " + std::to_string(MakeDriveTarget().slave), "驱动器",
                                RowsOf(CompareForms(driveForm, read.words, windowForm, windowWords), false,
                                       windowForm));
}

} // namespace vexlor::app
