// COMn resolution: a COMn link in the port folder wins; otherwise USB adapters (ttyUSB*, then
// ttyACM*, each in numeric order), then on-board UARTs that sysfs shows a real UART behind. The device
// folder, the port folder and the sysfs root are scratch folders; fake device nodes are plain files,
// fifos or links to pseudo-terminals. Neither resolving nor listing opens any of them.
#include "serial/port_directory.h"
#include "serial/port_table.h"
#include "tests/serial/serial_fixtures.h"
#include "tests/support/open_watch.h"
#include "tests/support/pty_pair.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace vexlor {
namespace {

using test::Bytes;
using test::EnvOverride;
using test::OpenWatch;
using test::PtyPair;

class PortDirectory : public test::ScratchPortFoldersTest {
  protected:
    void Device(const std::string &name) { std::ofstream(dev.File(name)) << ""; }
    void DeviceLink(const std::string &name, const std::string &target) {
        std::filesystem::create_symlink(target, dev.File(name));
    }
    void PortLink(int n, const std::string &target) {
        std::filesystem::create_symlink(target, ports.File("COM" + std::to_string(n)));
    }
    // A device node that would be noticed if opened, and would hang a blocking open for reading.
    void FifoDevice(const std::string &name) { ASSERT_EQ(::mkfifo(dev.File(name).c_str(), 0600), 0); }
    // The sysfs entry of a tty: a device link (with a bound driver when asked) and the UART type where
    // one is given.
    void SysTty(const std::string &name, bool device, const char *type, bool driver = false) {
        namespace fs = std::filesystem;
        const fs::path entry = fs::path(sys.path()) / "class" / "tty" / name;
        const fs::path hardware = fs::path(sys.path()) / "devices" / "platform" / ("port." + name);
        fs::create_directories(entry);
        fs::create_directories(hardware);
        if (device)
            fs::create_symlink(hardware, entry / "device");
        if (driver) {
            fs::create_directories(fs::path(sys.path()) / "bus" / "serial-base" / "drivers" / "port");
            fs::create_symlink(fs::path(sys.path()) / "bus" / "serial-base" / "drivers" / "port",
                               hardware / "driver");
        }
        if (type)
            std::ofstream(entry / "type") << type << "\n";
    }
};

TEST_F(PortDirectory, UsbAdaptersComeFirstInNumericOrder) {
    for (const char *name : {"ttyUSB10", "ttyACM1", "ttyUSB2", "ttyACM0", "ttyS0", "ttyUSB", "ttyUSBx",
                             "ttyUSB1a", "ttyAMA0", "tty5", "ttyACM"})
        Device(name);
    EXPECT_EQ(ResolveComPort(1), dev.File("ttyUSB2"));
    EXPECT_EQ(ResolveComPort(2), dev.File("ttyUSB10"));
    EXPECT_EQ(ResolveComPort(3), dev.File("ttyACM0"));
    EXPECT_EQ(ResolveComPort(4), dev.File("ttyACM1"));
    EXPECT_EQ(ResolveComPort(5), ""); // ttyS0 is a plain file here, not a UART
    EXPECT_EQ(ResolveComPort(0), "");
    EXPECT_EQ(ResolveComPort(-1), "");
}

TEST_F(PortDirectory, SerialPortsWithoutARealUartDoNotCount) {
    PtyPair pty;
    DeviceLink("ttyS0", pty.slavePath()); // a terminal, but no UART behind it
    Device("ttyS1");
    DeviceLink("ttyUSB0", pty.slavePath());
    EXPECT_EQ(ResolveComPort(1), dev.File("ttyUSB0"));
    EXPECT_EQ(ResolveComPort(2), "");
}

TEST_F(PortDirectory, OnBoardUartsAreToldFromSysfsWithoutOpeningAnyDevice) {
    PtyPair usb;
    DeviceLink("ttyUSB0", usb.slavePath());
    for (const char *name : {"ttyS0", "ttyS1", "ttyS2", "ttyS3", "ttyS4"})
        FifoDevice(name);
    SysTty("ttyS0", true, "4");           // a 16550A
    SysTty("ttyS1", true, "0");           // the driver's placeholder for a port that is not there
    SysTty("ttyS2", false, nullptr);      // a tty without hardware
    SysTty("ttyS3", true, nullptr, true); // no type reported; a driver is bound
    SysTty("ttyS4", true, nullptr);       // no type, no driver
    PortLink(6, usb.slavePath());
    PortLink(7, "/dev/null");
    OpenWatch watch;
    watch.Watch(dev.path());
    watch.Watch(usb.slavePath());

    EXPECT_EQ(ResolveComPort(1), dev.File("ttyUSB0"));
    EXPECT_EQ(ResolveComPort(2), dev.File("ttyS0"));
    EXPECT_EQ(ResolveComPort(3), dev.File("ttyS3"));
    EXPECT_EQ(ResolveComPort(4), "");
    const std::vector<PortListing> table = ListComPorts(30);
    ASSERT_EQ(table.size(), 30u);
    EXPECT_EQ(table[1].device, dev.File("ttyS0"));
    EXPECT_EQ(table[2].device, dev.File("ttyS3"));
    EXPECT_FALSE(table[3].present);
    EXPECT_TRUE(table[5].linked && table[5].present && table[5].serial);  // a pseudo-terminal
    EXPECT_TRUE(table[6].linked && table[6].present && !table[6].serial); // /dev/null
    EXPECT_EQ(watch.Opened(), std::vector<std::string>{});
}

TEST_F(PortDirectory, ALinkedDeviceIsATerminalWhenSysfsFilesItsNumberUnderTheTtyClass) {
    namespace fs = std::filesystem;
    PortLink(1, "/dev/null");
    EXPECT_FALSE(ListComPorts(1)[0].serial);
    struct stat st {};
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    const fs::path entry = fs::path(sys.path()) / "dev" / "char" /
                           (std::to_string(major(st.st_rdev)) + ":" + std::to_string(minor(st.st_rdev)));
    fs::create_directories(fs::path(sys.path()) / "class" / "tty");
    fs::create_directories(entry);
    fs::create_symlink(fs::path(sys.path()) / "class" / "tty", entry / "subsystem");
    EXPECT_TRUE(ListComPorts(1)[0].serial); // the rule reads the device number, not the name
}

TEST_F(PortDirectory, ADanglingDeviceEntryIsNotPresent) {
    DeviceLink("ttyUSB0", dev.File("gone"));
    Device("ttyUSB1");
    EXPECT_EQ(ResolveComPort(1), dev.File("ttyUSB1"));
}

TEST_F(PortDirectory, APortLinkWinsOverTheDeviceOrder) {
    PtyPair pty;
    Device("ttyUSB0");
    Device("ttyUSB1");
    PortLink(1, pty.slavePath());
    EXPECT_EQ(ResolveComPort(1), ports.File("COM1"));
    EXPECT_EQ(ResolveComPort(2), dev.File("ttyUSB1")); // links do not shift the numbering
}

TEST_F(PortDirectory, OpenPortReachesTheLinkedDevice) {
    PtyPair pty;
    PortLink(7, pty.slavePath());
    const int owner = 0;
    const int slot = OpenPort(7, 9600, &owner);
    ASSERT_EQ(slot, 0);
    EXPECT_EQ(SerialPortTable()[slot].nPort, 7);
    EXPECT_EQ(SerialPortTable()[slot].pOwner, &owner);
    const Bytes request{0x01, 0x03, 0x0F, 0xA0, 0x00, 0x08};
    EXPECT_EQ(WritePort(slot, request.data(), 6), 6);
    EXPECT_EQ(pty.Receive(), request);
}

TEST_F(PortDirectory, OpenPortReachesTheNthDevice) {
    PtyPair usb, acm;
    DeviceLink("ttyUSB0", usb.slavePath());
    DeviceLink("ttyACM0", acm.slavePath());
    const int slot = OpenPort(2, 9600, nullptr);
    ASSERT_EQ(slot, 0);
    const Bytes request{0x01, 0x06};
    EXPECT_EQ(WritePort(slot, request.data(), 2), 2);
    EXPECT_EQ(acm.Receive(), request);
    EXPECT_TRUE(usb.Receive(512, 10, 50).empty());
}

TEST_F(PortDirectory, OpenOfAPortWithoutDeviceGivesMinusOne) {
    PortLink(3, ports.File("nothing-there"));
    EXPECT_EQ(ResolveComPort(3), ports.File("COM3")); // the link wins even when it leads nowhere
    EXPECT_EQ(OpenPort(3, 9600, nullptr), -1);
    EXPECT_EQ(OpenPort(4, 9600, nullptr), -1);
    EXPECT_EQ(SerialPortTable()[0].bOpen, 0);
    EXPECT_EQ(SerialPortTable()[0].hComm, 0);
}

TEST_F(PortDirectory, ListingShowsLinksDevicesAndGaps) {
    PtyPair pty;
    Device("ttyACM0");
    Device("ttyUSB3");
    PortLink(2, pty.slavePath());
    PortLink(4, "/nonexistent/vexlor-port");
    const std::vector<PortListing> table = ListComPorts(5);
    ASSERT_EQ(table.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(table[i].number, i + 1);
    EXPECT_EQ(table[0].device, dev.File("ttyUSB3"));
    EXPECT_TRUE(table[0].present);
    EXPECT_FALSE(table[0].linked);
    EXPECT_EQ(table[1].device, pty.slavePath());
    EXPECT_TRUE(table[1].present);
    EXPECT_TRUE(table[1].linked);
    EXPECT_EQ(table[2].device, "");
    EXPECT_FALSE(table[2].present);
    EXPECT_EQ(table[3].device, "/nonexistent/vexlor-port");
    EXPECT_FALSE(table[3].present);
    EXPECT_TRUE(table[3].linked);
    EXPECT_EQ(table[4].device, "");
    EXPECT_TRUE(ListComPorts(0).empty());
    EXPECT_EQ(ListComPorts().size(), 30u);
}

TEST_F(PortDirectory, ARelativeLinkIsListedFromThePortFolder) {
    Device("ttyUSB0");
    std::filesystem::create_symlink("../elsewhere/ttyX", ports.File("COM1"));
    EXPECT_EQ(ListComPorts(1)[0].device, ports.path() + "/../elsewhere/ttyX");
}

struct FolderCase {
    const char *name;
    std::optional<std::string> portsDir, xdgConfigHome, home;
    std::string expected;
};

class PortFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(PortFolder, FollowsTheEnvironment) {
    const FolderCase &c = GetParam();
    EnvOverride portsDir("VEXLOR_PORTS_DIR", c.portsDir);
    EnvOverride xdg("XDG_CONFIG_HOME", c.xdgConfigHome);
    EnvOverride home("HOME", c.home);
    EXPECT_EQ(PortLinkFolder(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Environment, PortFolder,
    ::testing::Values(FolderCase{"OverrideWins", "/tmp/p", "/x/cfg", "/home/u", "/tmp/p"},
                      FolderCase{"ConfigHome", std::nullopt, "/x/cfg", "/home/u", "/x/cfg/vexlortool/ports"},
                      FolderCase{"EmptyOverrideIgnored", "", "/x/cfg", "/home/u", "/x/cfg/vexlortool/ports"},
                      FolderCase{"HomeByDefault", std::nullopt, std::nullopt, "/home/u",
                                 "/home/u/.config/vexlortool/ports"},
                      FolderCase{"RelativeConfigHomeIgnored", std::nullopt, "rel/cfg", "/home/u",
                                 "/home/u/.config/vexlortool/ports"}),
    [](const auto &p) { return std::string(p.param.name); });

} // namespace
} // namespace vexlor
