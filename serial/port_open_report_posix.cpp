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
#include <cerrno>
#include <optional>
#include <vector>

namespace vexlor {
namespace {

// A group as the group database gives it, copied out: the open report may be made on several line
// threads at once, so only the reentrant look-ups are used.
struct GroupFacts {
    std::string name;
    gid_t gid = 0;
    std::vector<std::string> members;
};

template <typename LookUp> std::optional<GroupFacts> FindGroup(LookUp lookUp) {
    group entry{};
    group *found = nullptr;
    std::vector<char> buffer(4096);
    int rc = 0;
    while ((rc = lookUp(&entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
           buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    if (rc != 0 || !found || !found->gr_name)
        return std::nullopt;
    GroupFacts facts{found->gr_name, found->gr_gid, {}};
    for (char **member = found->gr_mem; member && *member; ++member)
        facts.members.emplace_back(*member);
    return facts;
}

std::optional<GroupFacts> GroupById(gid_t gid) {
    return FindGroup(
        [gid](group *g, char *b, std::size_t n, group **r) { return ::getgrgid_r(gid, g, b, n, r); });
}

std::optional<GroupFacts> GroupByName(const std::string &name) {
    return FindGroup([&name](group *g, char *b, std::size_t n, group **r) {
        return ::getgrnam_r(name.c_str(), g, b, n, r);
    });
}

// Whether the user of this process is listed in the group (as a member or by the primary group).
bool UserIsMember(const GroupFacts &g) {
    passwd entry{};
    passwd *user = nullptr;
    std::vector<char> buffer(4096);
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &user) != 0 || !user)
        return false;
    if (user->pw_gid == g.gid)
        return true;
    return std::find(g.members.begin(), g.members.end(), user->pw_name) != g.members.end();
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
    if (GroupByName("dialout"))
        return "dialout";
    return GroupByName("uucp") ? "uucp" : "dialout";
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
                         "\" into /etc/udev/rules.d/70-vexlortool.rules, then run sudo udevadm control "
                         "--reload-rules && sudo udevadm trigger";
    const std::optional<GroupFacts> g = GroupByName(name);
    if (!g || !UserIsMember(*g))
        advice += ", and join that group (" + JoinAdvice(name) + ")";
    else if (!ProcessHoldsGroup(g->gid))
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
    const std::optional<GroupFacts> g = GroupById(st.st_gid);
    const bool groupMayUse = (st.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP);
    // Root's group is no group to join for a device; a group without read and write gives no access.
    if (!groupMayUse || st.st_gid == 0 || !g) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        return std::string("no group that a user may join can read and write it (mode ") + mode + "); " +
               UdevAdvice(device);
    }
    const std::string &name = g->name;
    if (UserIsMember(*g) && !ProcessHoldsGroup(g->gid))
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
