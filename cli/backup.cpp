/*
 * Stores a text as a new backup file that appears under its final name only once its data is
 * complete on the disk, and never replaces an earlier one. WriteBackupFile creates the folders,
 * has the text written and flushed to a temporary file beside the target, then hard-links that
 * file to the first free name. Failures come back as an empty path with the reason in error.
 */
#include "cli/backup.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace vexlor::cli {
namespace {

constexpr int kMaxSuffix = 1000;

// An empty HOME counts as unset; the password database is asked next, and an empty result means
// neither gave a folder.
std::string Home() {
    if (const char *home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd *pw = getpwuid(getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return {};
}

// Reads errno, so it must run before any other call that could change it.
std::string SystemError(const std::string &what) {
    return what + ": " + std::strerror(errno);
}

// mkdir -p with mode 0700 for every folder it creates; existing folders are left as they are.
bool MakeFolders(const std::string &folder, std::string &error) {
    // Cuts the path at each slash and at its end: "/a/b" gives "/a" at 2 and "/a/b" at 4. Starting
    // at 1 keeps a leading slash from yielding an empty name.
    for (std::string::size_type at = 1; at <= folder.size(); ++at) {
        if (at != folder.size() && folder[at] != '/')
            continue;
        const std::string part = folder.substr(0, at);
        if (mkdir(part.c_str(), 0700) == 0) {
            chmod(part.c_str(), 0700); // whatever the umask: only the owner reads backups
        } else if (errno != EEXIST) {
            error = SystemError("cannot create " + part);
            return false;
        }
    }
    // mkdir also reports EEXIST for a plain file, so the end result is checked here.
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = folder + " is not a folder";
        return false;
    }
    return true;
}

bool WriteAll(int fd, const std::string &text) {
    std::size_t done = 0;
    // write may take only part of the text or be interrupted by a signal, so it continues from
    // done.
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The text in a fresh temporary file of folder, flushed to the disk. Returns its path, or "" with error.
std::string WriteTemporary(const std::string &folder, const std::string &text, std::string &error) {
    // Must be in the target folder, since a hard link cannot cross file systems. mkostemp replaces
    // the Xs in place.
    std::string path = folder + "/.backup-XXXXXX";
    const int fd = mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0) {
        error = SystemError("cannot create a file in " + folder);
        return {};
    }
    const bool written = WriteAll(fd, text) && fsync(fd) == 0;
    if (!written)
        error = SystemError("cannot write " + path);
    // close can report a late write error; after an earlier failure, that first message is kept.
    if (close(fd) != 0 && written) {
        error = SystemError("cannot write " + path);
        unlink(path.c_str());
        return {};
    }
    if (!written) {
        unlink(path.c_str());
        return {};
    }
    return path;
}

} // namespace

std::string BackupFolder() {
    if (const char *state = std::getenv("XDG_STATE_HOME"); state && *state == '/')
        return std::string(state) + "/vexlortool/backups";
    const std::string home = Home();
    return home.empty() ? std::string() : home + "/.local/state/vexlortool/backups";
}

// Slave 3 with suffix 2 gives "slave3-<time>-2.json"; suffix 0 adds nothing.
std::string BackupFileName(int slave, const std::string &utcCompact, int suffix) {
    std::string name = "slave" + std::to_string(slave) + "-" + utcCompact;
    if (suffix > 0)
        name += "-" + std::to_string(suffix);
    return name + ".json";
}

std::string WriteBackupFile(const std::string &folder, int slave, const std::string &utcCompact,
                            const std::string &text, std::string &error) {
    if (folder.empty()) {
        error = "no backup folder: neither XDG_STATE_HOME nor a home folder is set";
        return {};
    }
    if (!MakeFolders(folder, error))
        return {};
    const std::string temporary = WriteTemporary(folder, text, error);
    if (temporary.empty())
        return {};
    std::string written;
    for (int suffix = 0; suffix < kMaxSuffix && written.empty(); ++suffix) {
        const std::string path = folder + "/" + BackupFileName(slave, utcCompact, suffix);
        // link fails with EEXIST instead of replacing, so testing and taking a name are one step;
        // a taken name moves on to the next suffix.
        if (link(temporary.c_str(), path.c_str()) == 0)
            written = path;
        else if (errno != EEXIST) {
            error = SystemError("cannot create " + path);
            break;
        }
    }
    if (written.empty() && error.empty())
        error = "too many backups named " + BackupFileName(slave, utcCompact, 0) + " in " + folder;
    // Removes only the temporary name; after a successful link the data lives on under the new
    // one.
    unlink(temporary.c_str());
    if (!written.empty()) {
        // The new name must survive a power cut as well as the data did.
        const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            fsync(dir);
            close(dir);
        }
    }
    return written;
}

// Resolution is one second, so two backups of a slave within it differ only by suffix.
std::string UtcCompactNow() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

} // namespace vexlor::cli
