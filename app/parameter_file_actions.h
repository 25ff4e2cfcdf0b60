#pragma once
// The main window's parameter files: the shell's parameter-file format (commission/parameter_file.h)
// saved from and loaded into the form. The handlers are members of the main window
// (parameter_file_actions.cpp); this header names their texts and settings.

#include "commission/parameter_file.h"
#include "ui/file_dialog.h"

#include <string>
#include <vector>

namespace vexlor::app {

// The commands of Ctrl+S and Ctrl+O in the main window's message table (no control has these IDs).
constexpr int kIdSaveToFileCommand = 5001;
constexpr int kIdLoadFromFileCommand = 5002;

extern const char *const kSaveParametersToFileText;   // "保存参数到文件...", the menu item
extern const char *const kLoadParametersFromFileText; // "从文件载入参数...", the menu item

extern const char *const kCompareWithFileText;  // "与文件比较...", the menu item
extern const char *const kCompareWithDriveText; // "与驱动器比较", the menu item

extern const char *const kBackUpBeforeSavingText; // "保存前备份", the menu's setting
extern const char *const kRestoreBackupText;      // "恢复备份...", the menu item
extern const char *const kBackupKey;              // config.ini: "backupBeforeSave" ("1" on), same section

// config.ini: the folder of the last parameter file saved or loaded.
extern const char *const kParameterFileSection; // "ParameterFiles"
extern const char *const kParameterFolderKey;   // "folder"

// Reads the parameter file at path into form and info with the checks given, as the shell takes it.
// Returns its problems, each naming the file (and the field); empty when the file is good.
std::vector<std::string> ReadParameterFileAt(const std::string &path, ValueChecks checks, ParameterForm &form,
                                             ParameterFileInfo &info);
// The file dialog's request for a parameter file to save (suggestedName offered) or to open, in the
// folder of the last one.
ui::SaveFileRequest ParameterFileRequest(bool save, const std::string &suggestedName = {});
// Keeps the folder of path as the one of the last parameter file.
void RememberParameterFolder(const std::string &path);

} // namespace vexlor::app
