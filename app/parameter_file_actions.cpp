// Parameter files from the main window, in the shell's format and through the shell's own code
// (commission/): Ctrl+S writes the form as it stands, with the raw words of the last read (or file) where
// every block was read and every field still shows them, so a file saved after a read holds what
// `read --json` of that drive prints and no file's words contradict its texts; Ctrl+O
// fills the form from a file and sends nothing. A file that the shell would refuse leaves the form as
// it was.
#include "app/parameter_file_actions.h"

#include "app/ini_file.h"
#include "app/main_dialog.h"
#include "app/main_dialog_form.h"
#include "app/main_dialog_ids.h"
#include "app/monitor_window_common.h"
#include "app/port_settings.h"
#include "commission/form_compare.h"
#include "commission/parameter_file.h"
#include "commission/raw_words.h"
#include "common/text_number.h"
#include "ui/file_dialog.h"
#include "ui/message_box.h"

#include <filesystem>
#include <system_error>

namespace vexlor::app {

const char *const kSaveParametersToFileText = "保存参数到文件...";
const char *const kLoadParametersFromFileText = "从文件载入参数...";
const char *const kParameterFileSection = "ParameterFiles";
const char *const kParameterFolderKey = "folder";

namespace {

const char *const kSaveTitle = "保存参数到文件";
const char *const kLoadTitle = "从文件载入参数";
const char *const kFilterName = "参数文件 (*.json)";
const char *const kNotLoadedText = "参数文件未载入, 表单未改变:\n";
const char *const kNotSavedText = "表单不能保存为参数文件:\n";

// The folder of the last file, when it still is one (the settings file keeps 99 characters of it).
std::string LastFolder() {
    const std::string folder = IniReadString(kSettingsFile, kParameterFileSection, kParameterFolderKey);
    std::error_code ec;
    return !folder.empty() && std::filesystem::is_directory(std::filesystem::u8path(folder), ec) ? folder
                                                                                                : std::string();
}

} // namespace

void RememberParameterFolder(const std::string &path) {
    const std::string folder = std::filesystem::u8path(path).parent_path().u8string();
    if (!folder.empty())
        IniWriteString(kSettingsFile, kParameterFileSection, kParameterFolderKey, folder);
}

ui::SaveFileRequest ParameterFileRequest(bool save, const std::string &suggestedName) {
    return {save ? kSaveTitle : kLoadTitle, suggestedName, kFilterName, "json", LastFolder()};
}

namespace {

// Whether every field of the form still shows what the words show. The file keeps all 23 words or none,
// so a form with an edited field is written without words: its text would contradict them.
bool ShowsAllItsWords(const ParameterForm &form, const RegisterWords &words) {
    const ParameterForm wordsForm = FormOfWords(words);
    for (const ParameterField &f : kParameterFields)
        if (f.kind != FieldKind::kStoreCommand && !ShowsItsWords(f, form, wordsForm))
            return false;
    return true;
}

std::string Lines(const std::vector<std::string> &lines) {
    std::string text;
    for (const std::string &line : lines)
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

} // namespace

std::vector<std::string> ReadParameterFileAt(const std::string &path, ValueChecks checks, ParameterForm &form,
                                             ParameterFileInfo &info) {
    std::string text, error;
    if (!ReadParameterFileText(path, text, error))
        return {error};
    const ParameterFileLoad load = LoadParameterFileText(text, checks, form, info);
    if (!load.syntaxError.empty())
        return {"'" + path + "' is not valid JSON: " + load.syntaxError};
    std::vector<std::string> problems;
    for (const std::string &problem : load.problems)
        problems.push_back(path + ": " + problem);
    return problems;
}

void CMyVexlorToolDlg::SetUpParameterFileKeys() {
    AddMessage(kIdSaveToFileCommand, ui::Event::Click, [this] { OnSaveParametersToFile(); });
    AddMessage(kIdLoadFromFileCommand, ui::Event::Click, [this] { OnLoadParametersFromFile(); });
    SetControlKey('S', kIdSaveToFileCommand);
    SetControlKey('O', kIdLoadFromFileCommand);
}

void CMyVexlorToolDlg::OnSaveParametersToFile() {
    const ParameterForm form = TakeForm(*this);
    const std::uint8_t slave = ParseLow8(m_strCommAddr);
    const std::string port = m_nPortSlot >= 0 ? GetDlgItemText(kIdPortCombo) : std::string();
    const RegisterWords *words =
        HoldsEveryBlock(m_readWords) && ShowsAllItsWords(form, m_readWords) ? &m_readWords : nullptr;
    const nlohmann::json file = ParameterFileJson(form, slave, port, UtcTimestampNow(), words);
    // A file the shell would refuse is not written: the form's own problems are shown instead.
    ParameterForm check;
    ParameterFileInfo info;
    const std::vector<std::string> problems = FormFromParameterFile(file, ValueChecks::kSave, check, info);
    if (!problems.empty()) {
        ui::MessageBox(kNotSavedText + Lines(problems));
        return;
    }
    const std::optional<std::string> path =
        ui::AskSaveFileName(*this, ParameterFileRequest(true, "slave" + std::to_string(slave) + ".json"));
    if (!path)
        return;
    RememberParameterFolder(*path);
    std::string error;
    if (!WriteTextFile(*path, file.dump(2) + "\n", error))
        ui::MessageBox("保存失败: " + error);
}

void CMyVexlorToolDlg::OnLoadParametersFromFile() {
    const std::optional<std::string> path = ui::AskOpenFileName(*this, ParameterFileRequest(false));
    if (!path)
        return;
    RememberParameterFolder(*path);
    LoadFormFromFile(*path);
}

bool CMyVexlorToolDlg::LoadFormFromFile(const std::string &path) {
    ParameterForm form;
    ParameterFileInfo info;
    const std::vector<std::string> problems = ReadParameterFileAt(path, ValueChecks::kSave, form, info);
    if (!problems.empty()) {
        ui::MessageBox(kNotLoadedText + Lines(problems));
        return false;
    }
    UpdateData(true); // the other boxes keep what the operator typed
    ShowFormTexts(*this, form);
    ShowWorkMode(*this, form.workMode);
    SetDlgItemText(kIdDropRangeLine, FormAfterSave(form).dropCurrentLabel);
    // The file's words go to the drive with the next save, for every field that still shows them; a
    // file without words leaves none of another drive's behind.
    m_readWords = info.registers ? *info.registers : RegisterWords{};
    if (m_nPortSlot >= 0)
        EnableDlgItem(kIdSaveParams, true); // a whole form is there to be saved
    return true;
}

} // namespace vexlor::app
