#include "serial/port_device_info.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace vexlor {
namespace {

namespace fs = std::filesystem;

fs::path SysRoot() {
    const char *value = std::getenv("VEXLOR_SYS_DIR");
    return value && *value ? fs::path(value) : fs::path("/sys");
}

// The first line of a sysfs attribute, without its line end; empty when it cannot be read.
std::string Attribute(const fs::path &file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    return line;
}

// The tty's sysfs entry by the device's own name, else by the name of what a link points at.
fs::path TtyEntry(const std::string &devicePath) {
    const fs::path classDir = SysRoot() / "class" / "tty";
    std::error_code ec;
    fs::path entry = classDir / fs::path(devicePath).filename();
    if (fs::exists(entry / "device", ec))
        return entry;
    const fs::path target = fs::canonical(devicePath, ec);
    if (!ec) {
        entry = classDir / target.filename();
        if (fs::exists(entry / "device", ec))
            return entry;
    }
    return {};
}

} // namespace

PortDeviceInfo QueryPortDevice(const std::string &devicePath) {
    PortDeviceInfo info;
    const fs::path entry = TtyEntry(devicePath);
    if (entry.empty())
        return info;
    std::error_code ec;
    const fs::path device = fs::canonical(entry / "device", ec);
    if (ec)
        return info;
    const fs::path driver = fs::read_symlink(device / "driver", ec);
    if (!ec)
        info.driver = driver.filename().string();
    info.uartType = Attribute(entry / "type");
    ec.clear();
    // A USB adapter: the interface's parent (or an ancestor) is the USB device with its IDs. The walk
    // stops at the sysfs root.
    const fs::path root = fs::canonical(SysRoot(), ec);
    for (fs::path p = device; !ec && p.has_parent_path() && p != root && p != p.parent_path();
         p = p.parent_path()) {
        if (!fs::exists(p / "idVendor", ec))
            continue;
        info.vendorId = Attribute(p / "idVendor");
        info.productId = Attribute(p / "idProduct");
        info.manufacturer = Attribute(p / "manufacturer");
        info.product = Attribute(p / "product");
        info.serialNumber = Attribute(p / "serial");
        break;
    }
    return info;
}

namespace posix {

bool ShowsRealUart(const std::string &devicePath) {
    const fs::path entry = SysRoot() / "class" / "tty" / fs::path(devicePath).filename();
    std::error_code ec;
    if (!fs::exists(entry / "device", ec))
        return false; // a tty without hardware
    const std::string type = Attribute(entry / "type");
    if (!type.empty())
        return type.find_first_not_of('0') != std::string::npos;
    return fs::exists(entry / "device" / "driver", ec);
}

bool IsTerminalDevice(const std::string &path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISCHR(st.st_mode))
        return false;
    // Unix98 pseudo-terminal slaves: majors 136 to 143 (not in sysfs).
    constexpr unsigned kFirstPtyMajor = 136;
    constexpr unsigned kPtyMajors = 8;
    const unsigned major = ::major(st.st_rdev);
    if (major >= kFirstPtyMajor && major < kFirstPtyMajor + kPtyMajors)
        return true;
    const fs::path entry =
        SysRoot() / "dev" / "char" / (std::to_string(major) + ":" + std::to_string(::minor(st.st_rdev)));
    std::error_code ec;
    const fs::path subsystem = fs::read_symlink(entry / "subsystem", ec);
    return !ec && subsystem.filename() == "tty";
}

} // namespace posix
} // namespace vexlor
