// The POSIX parts of the open report: errno texts, the way out of a permission refusal, the holder of
// a busy device.
#include "serial/port_open_report.h"

#include "common/device_holder.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace vexlor {
namespace {

// Whether the user of this process is listed in the group (as a member or by the primary group).
bool UserIsMember(const group &g) {
    const passwd *user = ::getpwuid(::geteuid());
    if (!user)
        return false;
    if (user->pw_gid == g.gr_gid)
        return true;
    for (char **member = g.gr_mem; member && *member; ++member)
        if (std::strcmp(*member, user->pw_name) == 0)
            return true;
    return false;
}

// Whether this process already holds the group (a membership added since login does not count yet).
bool ProcessHoldsGroup(gid_t gid) {
    if (::getegid() == gid)
        return true;
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(static_cast<std::size_t>(count > 0 ? count : 0));
    if (count <= 0 || ::getgroups(count, groups.data()) < 0)
        return false;
    return std::find(groups.begin(), groups.end(), gid) != groups.end();
}

std::string JoinAdvice(const std::string &name) {
    return "sudo usermod -aG " + name + " $USER, then log in again";
}

// The group that serial devices are given to here: dialout (Debian and its kin), else uucp.
std::string SerialGroupName() {
    if (::getgrnam("dialout"))
        return "dialout";
    return ::getgrnam("uucp") ? "uucp" : "dialout";
}

// The kernel's name of the device behind path (a COMn link leads to it): "ttyUSB0".
std::string KernelName(const std::string &path) {
    std::error_code ec;
    const std::filesystem::path device = std::filesystem::canonical(path, ec);
    return (ec ? std::filesystem::path(path) : device).filename().string();
}

std::string UdevAdvice(const std::string &device) {
    const std::string name = SerialGroupName();
    std::string advice = "give the device to the group '" + name +
                         "' with a udev rule: write the line SUBSYSTEM==\"tty\", KERNEL==\"" +
                         KernelName(device) + "\", MODE=\"0660\", GROUP=\"" + name +
                         "\" into /etc/udev/rules.d/50-vexlortool.rules, then run sudo udevadm control "
                         "--reload-rules && sudo udevadm trigger";
    const group *g = ::getgrnam(name.c_str());
    if (!g || !UserIsMember(*g))
        advice += ", and join that group (" + JoinAdvice(name) + ")";
    else if (!ProcessHoldsGroup(g->gr_gid))
        advice += ", and log in again (you joined the group '" + name + "' since this session began)";
    return advice;
}

} // namespace

std::string SystemErrorText(int systemError) {
    return std::strerror(systemError);
}

std::string PermissionAdvice(const std::string &device) {
    struct stat st {};
    if (::stat(device.c_str(), &st) != 0)
        return UdevAdvice(device);
    const group *g = ::getgrgid(st.st_gid);
    const bool groupMayUse = (st.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP);
    // Root's group is no group to join for a device; a group without read and write gives no access.
    if (!groupMayUse || st.st_gid == 0 || !g || !g->gr_name) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        return std::string("no group that a user may join can read and write it (mode ") + mode + "); " +
               UdevAdvice(device);
    }
    const std::string name = g->gr_name;
    if (UserIsMember(*g) && !ProcessHoldsGroup(g->gr_gid))
        return "you joined the group '" + name + "' that owns it since this session began: log in again";
    return "join the group '" + name + "' that owns it (" + JoinAdvice(name) +
           ") or give the device a udev rule";
}

std::string DeviceHolderText(const std::string &device) {
    return DeviceHolder(device);
}

std::string LinkTargetText(const std::string &device) {
    std::error_code ec;
    const std::filesystem::path target = std::filesystem::read_symlink(device, ec);
    return ec ? std::string() : target.string();
}

} // namespace vexlor
