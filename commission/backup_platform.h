#pragma once
// The system calls behind the backups (backup.cpp): one file per platform, backup_platform.cpp on POSIX
// and backup_platform_win32.cpp on Windows. backup.cpp keeps the names, the folder walk and the
// no-overwrite loop; what is here only touches the file system and words its failures.

#include <string>

namespace vexlor::backup_platform {

// The separator put between a folder and a file name ('/' or '\\').
extern const char kSeparator;

// The platform's backup folder, or "" when no home folder is known.
std::string DefaultFolder();

// Why DefaultFolder() is empty, for the error text ("neither XDG_STATE_HOME nor a home folder is set").
const char *NoFolderReason();

// True for a character that ends one folder of a path.
bool IsSeparator(char c);

// True for a leading part of a path that names a root rather than a folder to create (a drive "C:").
bool IsRoot(const std::string &part);

// Creates one folder, readable by the owner only where the system knows that; an existing one is left
// as it is and counts as success. On failure error says why.
bool MakeFolder(const std::string &folder, std::string &error);

// Makes the backup folder itself readable by its owner only (0700 on POSIX) when it is wider, e.g.
// after an older tool or the operator created it. Returns a warning for the operator when that is not
// possible (the folder belongs to someone else, chmod failed), else "". Nothing to do on Windows.
std::string RestrictToOwner(const std::string &folder);

// True when path is an existing folder.
bool IsFolder(const std::string &path);

// The text in a fresh temporary file of folder, flushed to the disk. Returns its path, or "" with error.
std::string WriteTemporary(const std::string &folder, const std::string &text, std::string &error);

enum class Publish { Done, Taken, Failed };

// Gives the temporary file the name path unless a file of that name exists (Taken); the temporary name
// is gone after Done. Failed sets error.
Publish PublishNoReplace(const std::string &temporary, const std::string &path, std::string &error);

// Removes a file; a failure is ignored (used for temporary files only).
void RemoveFile(const std::string &path);

// Makes a new name in folder survive a power cut as well as the data did, where the system needs that.
void SyncFolder(const std::string &folder);

} // namespace vexlor::backup_platform
