// The POSIX parts of the open report: errno texts and the device's group.
#include "serial/port_open_report.h"

#include "common/device_holder.h"

#include <cstring>
#include <filesystem>
#include <grp.h>
#include <sys/stat.h>

namespace vexlor {

std::string SystemErrorText(int systemError) {
    return std::strerror(systemError);
}

std::string DeviceGroupName(const std::string &device) {
    struct stat st {};
    if (::stat(device.c_str(), &st) != 0)
        return {};
    const group *g = ::getgrgid(st.st_gid);
    return g && g->gr_name ? g->gr_name : "";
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
