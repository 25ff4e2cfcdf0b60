#include "serial/port_directory.h"

#include "common/port_folder.h"
#include "serial/port_device_info.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <utility>

namespace vexlor {
namespace {

namespace fs = std::filesystem;

std::string EnvText(const char *name) {
    const char *value = std::getenv(name);
    return value ? value : "";
}

std::string DeviceFolder() {
    const std::string folder = EnvText("VEXLOR_DEV_DIR");
    return folder.empty() ? "/dev" : folder;
}

std::string LinkPath(int n) {
    const std::string folder = PortLinkFolder();
    return folder.empty() ? std::string() : folder + "/COM" + std::to_string(n);
}

bool EntryExists(const std::string &path) {
    struct stat st {};
    return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

bool TargetExists(const std::string &path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// The device a port link names: its target (relative targets taken from the link's folder), or the
// entry itself when it is not a symbolic link.
std::string LinkTarget(const std::string &linkPath) {
    std::error_code ec;
    const fs::path target = fs::read_symlink(linkPath, ec);
    if (ec)
        return linkPath;
    return target.is_absolute() ? target.string() : (fs::path(linkPath).parent_path() / target).string();
}

// The number after prefix in name when the rest is all decimal digits ("ttyUSB12" -> 12), else -1.
long DeviceNumber(const std::string &name, const std::string &prefix) {
    if (name.size() <= prefix.size() || name.size() > prefix.size() + 9 ||
        name.compare(0, prefix.size(), prefix) != 0)
        return -1;
    const std::string digits = name.substr(prefix.size());
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    return std::stol(digits);
}

// The present devices prefix<number> of the device folder, in numeric order.
std::vector<std::string> NumberedDevices(const std::string &prefix) {
    const std::string folder = DeviceFolder();
    std::vector<std::pair<long, std::string>> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const long number = DeviceNumber(name, prefix);
        const std::string path = folder + "/" + name;
        if (number >= 0 && TargetExists(path))
            found.emplace_back(number, path);
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> paths;
    for (auto &[number, path] : found)
        paths.push_back(std::move(path));
    return paths;
}

// The serial devices present in COM order, the first `wanted` of them at most: USB adapters, then
// on-board UARTs that sysfs shows a UART behind. Nothing is opened.
std::vector<std::string> DevicesInComOrder(std::size_t wanted) {
    std::vector<std::string> devices = NumberedDevices("ttyUSB");
    for (std::string &acm : NumberedDevices("ttyACM"))
        devices.push_back(std::move(acm));
    for (const std::string &uart : NumberedDevices("ttyS")) {
        if (devices.size() >= wanted)
            break;
        if (posix::ShowsRealUart(uart))
            devices.push_back(uart);
    }
    if (devices.size() > wanted)
        devices.resize(wanted);
    return devices;
}

} // namespace

std::string PortLinkFolder() {
    return UserPortFolder();
}

std::string ResolveComPort(int n) {
    if (n < 1)
        return {};
    if (const std::string link = LinkPath(n); EntryExists(link))
        return link; // opened through the link, which may point anywhere
    const std::vector<std::string> devices = DevicesInComOrder(static_cast<std::size_t>(n));
    return devices.size() >= static_cast<std::size_t>(n) ? devices[static_cast<std::size_t>(n) - 1]
                                                         : std::string();
}

std::vector<PortListing> ListComPorts(int maxNumber) {
    std::vector<PortListing> table;
    if (maxNumber < 1)
        return table;
    const std::vector<std::string> devices = DevicesInComOrder(static_cast<std::size_t>(maxNumber));
    for (int n = 1; n <= maxNumber; ++n) {
        PortListing entry{n, {}, false, false};
        if (const std::string link = LinkPath(n); EntryExists(link)) {
            entry.device = LinkTarget(link);
            entry.present = TargetExists(link);
            entry.linked = true;
            entry.serial = entry.present && posix::IsTerminalDevice(link);
        } else if (static_cast<std::size_t>(n) <= devices.size()) {
            entry.device = devices[static_cast<std::size_t>(n) - 1];
            entry.present = true;
        }
        table.push_back(std::move(entry));
    }
    return table;
}

bool IsDevicePathText(std::string_view text) {
    return !text.empty() && text.front() == '/';
}

} // namespace vexlor
