/*
 * Gives a device a stable name through a symbolic link and takes the name back at the end. Publish
 * checks what is at the path, swaps the new link in and remembers path and device; Remove compares
 * that pair with the link on disk to tell whether it is still its own.
 */
#include "sim/port_link.h"

#include "common/device_holder.h"
#include "common/port_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace vexlor::sim {
namespace {

bool MakeFolders(const std::string &path, std::string &why) {
    // Starting at 1 skips a leading slash: "/a/b" makes "/a", then "/a/b". Parts that exist
    // already are passed over.
    for (std::size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos != path.size() && path[pos] != '/')
            continue;
        const std::string part = path.substr(0, pos);
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
            why = part + ": " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

std::string ReadLink(const std::string &path) {
    std::vector<char> buf(4096);
    const ssize_t n = ::readlink(path.c_str(), buf.data(), buf.size() - 1);
    return n > 0 ? std::string(buf.data(), static_cast<std::size_t>(n)) : std::string();
}

} // namespace

std::string PortFolder() {
    return UserPortFolder();
}

PortLink::Result PortLink::Publish(const std::string &linkPath, const std::string &device, bool createFolder,
                                   bool replaceLive, std::string &why) {
    const auto slash = linkPath.find_last_of('/');
    if (createFolder && slash != std::string::npos && slash > 0 &&
        !MakeFolders(linkPath.substr(0, slash), why))
        return Result::kFailed;
    struct stat st {};
    if (::lstat(linkPath.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
        why = linkPath + " exists and is not a symbolic link; not replacing it";
        return Result::kFailed;
    }
    struct stat target {};
    // lstat looks at the link itself while stat follows it, so a dangling link fails the second
    // call and falls through to be replaced.
    if (!replaceLive && ::lstat(linkPath.c_str(), &st) == 0 && ::stat(linkPath.c_str(), &target) == 0) {
        const std::string other = ReadLink(linkPath);
        const std::string holder = DeviceHolder(linkPath);
        why = linkPath + " already leads to " + other + (holder.empty() ? "" : ", held by " + holder) +
              "; --replace takes the name";
        return Result::kLive;
    }
    // A new link under a temporary name, renamed over the old one: no moment without a link.
    const std::string temp = linkPath + ".tmp." + std::to_string(::getpid());
    ::unlink(temp.c_str());
    // symlink cannot overwrite an existing name, but rename can; both names share a folder, so the
    // rename stays within one file system.
    if (::symlink(device.c_str(), temp.c_str()) != 0 || ::rename(temp.c_str(), linkPath.c_str()) != 0) {
        // The message is built before the cleanup, since unlink may change errno.
        why = linkPath + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return Result::kFailed;
    }
    // Recorded only after the rename, so a failed call gives Remove no new path to delete.
    link_ = linkPath;
    device_ = device;
    return Result::kPublished;
}

void PortLink::Remove() {
    if (link_.empty())
        return;
    if (ReadLink(link_) == device_)
        ::unlink(link_.c_str());
    link_.clear();
}

} // namespace vexlor::sim
