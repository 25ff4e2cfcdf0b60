// The backups' system calls on POSIX (Windows: backup_platform_win32.cpp).
#include "commission/backup_platform.h"

#include "common/atomic_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace vexlor::backup_platform {
namespace {

std::string Home() {
    // An empty HOME counts as unset.
    if (const char *home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd *pw = getpwuid(getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return {};
}

// Reads errno, so it must be called before anything that can change it.
std::string SystemError(const std::string &what) {
    return what + ": " + std::strerror(errno);
}

} // namespace

const char kSeparator = '/';

std::string DefaultFolder() {
    // A relative value is passed over, or the folder would depend on the current directory.
    if (const char *state = std::getenv("XDG_STATE_HOME"); state && *state == '/')
        return std::string(state) + "/vexlortool/backups";
    const std::string home = Home();
    return home.empty() ? std::string() : home + "/.local/state/vexlortool/backups";
}

const char *NoFolderReason() {
    return "neither XDG_STATE_HOME nor a home folder is set";
}

bool IsSeparator(char c) {
    return c == '/';
}

// MakeFolders need not skip any prefix here: mkdir on "/" gives EEXIST, which MakeFolder accepts.
bool IsRoot(const std::string &) {
    return false;
}

bool MakeFolder(const std::string &folder, std::string &error) {
    if (mkdir(folder.c_str(), 0700) == 0) {
        chmod(folder.c_str(), 0700); // whatever the umask: only the owner reads backups
        return true;
    }
    // An existing folder keeps its mode, so parents shared with other programs are not closed to
    // them.
    if (errno == EEXIST)
        return true;
    error = SystemError("cannot create " + folder);
    return false;
}

std::string RestrictToOwner(const std::string &folder) {
    struct stat st {};
    // 077 covers the group and other bits: 0755 leaves 055 and goes on, 0700 leaves 0 and needs no
    // change.
    if (stat(folder.c_str(), &st) != 0 || (st.st_mode & 077) == 0)
        return {};
    if (st.st_uid != geteuid())
        return folder + " belongs to another user and others may read it: backups there are not private";
    if (chmod(folder.c_str(), 0700) != 0)
        return SystemError("others may read " + folder + " and it cannot be made private");
    return {};
}

bool IsFolder(const std::string &path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string WriteTemporary(const std::string &folder, const std::string &text, std::string &error) {
    // RemoveLeftoverTemporaries finds files by this prefix and ListBackups skips them by the dot.
    // The file lies in the target folder because link cannot cross file systems.
    std::string path = folder + "/.backup-XXXXXX";
    // Replaces the X's in path itself, which then holds the real name. The file is made with mode
    // 0600, and the backup linked from it keeps that.
    const int fd = mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0) {
        error = SystemError("cannot create a file in " + folder);
        return {};
    }
    if (!WriteSyncAndClose(fd, text)) {
        // Built before unlink, which can overwrite errno.
        error = SystemError("cannot write " + path);
        unlink(path.c_str());
        return {};
    }
    return path;
}

Publish PublishNoReplace(const std::string &temporary, const std::string &path, std::string &error) {
    // link() fails rather than replace an existing file; the temporary name then goes.
    if (link(temporary.c_str(), path.c_str()) == 0) {
        unlink(temporary.c_str());
        return Publish::Done;
    }
    // error stays untouched, so WriteBackupFile can try the next suffix.
    if (errno == EEXIST)
        return Publish::Taken;
    error = SystemError("cannot create " + path);
    return Publish::Failed;
}

void RemoveFile(const std::string &path) {
    unlink(path.c_str());
}

// A failure is not reported: the backup already has its final name by then.
void SyncFolder(const std::string &folder) {
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
}

} // namespace vexlor::backup_platform
