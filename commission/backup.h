#pragma once
// Backups of a drive's parameters, taken before a save or a default load changes them, so nothing a
// drive held is lost without a copy. One parameter file per backup in the backup folder.

#include <chrono>
#include <string>
#include <vector>

namespace vexlor {

// $XDG_STATE_HOME/vexlortool/backups, else ~/.local/state/vexlortool/backups ($HOME; the password
// database when HOME is unset). Empty when no home folder is known.
std::string BackupFolder();

// Where and when a backup was read: the slave, the port text of its line, the time as
// "20240501T123456Z".
struct BackupOrigin {
    int slave = 1;
    std::string port;
    std::string utcCompact;
};

// The port text as a part of a file name: letters, digits and '.' stay, every run of other characters
// becomes one '_', none at either end, at most 48 characters ("COM3", "dev_ttyUSB0",
// "tcp_10.0.0.5_4001"); "line" when nothing is left.
std::string PortFileNamePart(const std::string &port);

// The file name of a backup: slave1-COM3-20240501T123456Z.json, so that backups of the same slave on
// two lines are told apart by their names. suffix 0 gives that name, suffix n > 0 adds "-n" before
// ".json".
std::string BackupFileName(const BackupOrigin &origin, int suffix);

// Writes text into folder (created with mode 0700 where missing, parents too; an existing backup folder
// with wider rights is made 0700) under the first free
// name of BackupFileName(origin, 0, 1, 2, ...): the text goes into a temporary file in the
// folder, is flushed to the disk and then linked under the final name, which fails rather than replace
// an existing file; the temporary name is removed. No reader ever sees a half-written backup and no
// backup is ever overwritten. Returns the path written, or an empty text with error set.
// warning, when given, receives a warning for the operator when the folder cannot be made private
// (backup_platform::RestrictToOwner); the backup is still written.
// Temporary files that a killed writer left behind and that are older than kLeftoverAge are removed
// first.
std::string WriteBackupFile(const std::string &folder, const BackupOrigin &origin, const std::string &text,
                            std::string &error, std::string *warning = nullptr);

// A temporary file of the folder older than this is a leftover: no writer takes that long.
constexpr std::chrono::seconds kLeftoverAge{60};

// Removes the hidden temporary files (".backup-...") of folder that were last written more than age
// ago. Returns how many went.
int RemoveLeftoverTemporaries(const std::string &folder, std::chrono::seconds age = kLeftoverAge);

// The backups in folder, by name: the files ending in ".json"; hidden files (temporaries) never count.
std::vector<std::string> ListBackups(const std::string &folder);

// The current time as "20240501T123456Z", for backup names.
std::string UtcCompactNow();

} // namespace vexlor
