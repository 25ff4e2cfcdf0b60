#pragma once
// Backups of a drive's parameters, taken before a save or a default load changes them, so nothing a
// drive held is lost without a copy. One parameter file per backup in the backup folder.

#include <string>

namespace vexlor {

// $XDG_STATE_HOME/vexlortool/backups, else ~/.local/state/vexlortool/backups ($HOME; the password
// database when HOME is unset). Empty when no home folder is known.
std::string BackupFolder();

// The file name of a backup of slave taken at utcCompact ("20240501T123456Z"): slave1-20240501T123456Z.
// suffix 0 gives that name + ".json", suffix n > 0 adds "-n" before ".json".
std::string BackupFileName(int slave, const std::string &utcCompact, int suffix);

// Writes text into folder (created with mode 0700 where missing, parents too; an existing backup folder
// with wider rights is made 0700) under the first free
// name of BackupFileName(slave, utcCompact, 0, 1, 2, ...): the text goes into a temporary file in the
// folder, is flushed to the disk and then linked under the final name, which fails rather than replace
// an existing file; the temporary name is removed. No reader ever sees a half-written backup and no
// backup is ever overwritten. Returns the path written, or an empty text with error set.
// warning, when given, receives a warning for the operator when the folder cannot be made private
// (backup_platform::RestrictToOwner); the backup is still written.
std::string WriteBackupFile(const std::string &folder, int slave, const std::string &utcCompact,
                            const std::string &text, std::string &error, std::string *warning = nullptr);

// The current time as "20240501T123456Z", for backup names.
std::string UtcCompactNow();

} // namespace vexlor
