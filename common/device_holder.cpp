/*
 * Names another process that has a device open, found by walking /proc. DeviceHolder goes through
 * the numeric folders except its own, and HolderIn compares each open descriptor with the device;
 * both stop at the first match. An empty text means that no holder could be found, which is not
 * proof that there is none.
 */
#include "common/device_holder.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace vexlor {
namespace {

std::string FirstLine(const std::string &path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

bool SameFile(const struct stat &a, const struct stat &b) {
    // Device and inode number together identify a file, so a symbolic link and the real path
    // match.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The first descriptor of process pid (a /proc folder name) that is the device, as the holder's text.
std::string HolderIn(const std::string &pid, const struct stat &device) {
    const std::string fds = "/proc/" + pid + "/fd";
    DIR *dir = ::opendir(fds.c_str());
    // A process that has ended or whose descriptors may not be read is passed over.
    if (!dir)
        return {};
    std::string holder;
    for (dirent *fd; holder.empty() && (fd = ::readdir(dir));) {
        struct stat st {};
        // stat follows the descriptor's link to the open file itself.
        if (fd->d_name[0] != '.' && ::stat((fds + "/" + fd->d_name).c_str(), &st) == 0 &&
            SameFile(st, device)) {
            const std::string name = FirstLine("/proc/" + pid + "/comm");
            holder = "process " + pid + (name.empty() ? "" : " (" + name + ")");
        }
    }
    ::closedir(dir);
    return holder;
}

} // namespace

std::string DeviceHolder(const std::string &path) {
    struct stat device {};
    if (::stat(path.c_str(), &device) != 0)
        return {};
    DIR *proc = ::opendir("/proc");
    if (!proc)
        return {};
    const std::string self = std::to_string(::getpid());
    std::string holder;
    for (dirent *entry; holder.empty() && (entry = ::readdir(proc));) {
        const std::string pid = entry->d_name;
        if (!pid.empty() && pid.find_first_not_of("0123456789") == std::string::npos && pid != self)
            holder = HolderIn(pid, device);
    }
    ::closedir(proc);
    return holder;
}

} // namespace vexlor
