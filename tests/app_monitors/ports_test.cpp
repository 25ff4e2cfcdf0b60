// The ports window: the COM table of a fake device folder with what a fake sysfs tree says of each
// device (a USB adapter, an on-board UART, a missing link), refreshed on demand.
#include "app/display_language.h"
#include "app/ports_window.h"
#include "app/window_texts.h"
#include "serial/port_device_info.h"
#include "tests/support/pty_pair.h"
#include "tests/support/scratch_dir.h"
#include "ui/list_view.h"
#include "ui/test_input.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace vexlor::app::test {
namespace {

namespace fs = std::filesystem;
namespace id = ports_ids;

void WriteFile(const fs::path &path, const std::string &text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text << "\n";
}

// /sys as the kernel lays it out for an FTDI adapter on USB: the tty's device is the USB interface,
// whose parent is the USB device with the IDs and names.
void FakeUsbAdapter(const fs::path &sys, const std::string &tty, const std::string &usbPort = "1-2") {
    const fs::path usbDevice = sys / "devices/pci0000:00/0000:00:14.0/usb1" / usbPort;
    const fs::path interface = usbDevice / (usbPort + ":1.0");
    fs::create_directories(interface / tty);
    WriteFile(usbDevice / "idVendor", "0403");
    WriteFile(usbDevice / "idProduct", "6001");
    WriteFile(usbDevice / "manufacturer", "FTDI");
    WriteFile(usbDevice / "product", "FT232R USB UART");
    WriteFile(usbDevice / "serial", "A50285BI");
    const fs::path drivers = sys / "bus/usb-serial/drivers/ftdi_sio";
    fs::create_directories(drivers);
    fs::create_directory_symlink(drivers, interface / "driver");
    fs::create_directories(sys / "class/tty" / tty);
    fs::create_directory_symlink(interface, sys / "class/tty" / tty / "device");
}

class PortsWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        sys = fs::path(scratch.File("sys"));
        dev = fs::path(scratch.File("dev"));
        fs::create_directories(dev);
        fs::create_directories(scratch.File("ports"));
        FakeUsbAdapter(sys, "ttyUSB0");
        // The device itself: a pseudo-terminal this test made, named as the adapter.
        fs::create_symlink(pty.slavePath(), dev / "ttyUSB0");
        ::setenv("VEXLOR_SYS_DIR", sys.c_str(), 1);
        ::setenv("VEXLOR_DEV_DIR", dev.c_str(), 1);
        ::setenv("VEXLOR_PORTS_DIR", scratch.File("ports").c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("VEXLOR_SYS_DIR");
        ::unsetenv("VEXLOR_DEV_DIR");
        ::unsetenv("VEXLOR_PORTS_DIR");
    }
    std::string Cell(const CPortsWnd &w, int row, int column) const {
        return ui::ListGetCellText(w, id::kList, row, column);
    }

    vexlor::test::ScratchDir scratch;
    vexlor::test::PtyPair pty;
    fs::path sys, dev;
};

TEST_F(PortsWindowTest, QueryFindsTheUsbDeviceAboveTheTty) {
    const PortDeviceInfo info = QueryPortDevice((dev / "ttyUSB0").string());
    EXPECT_EQ(info.vendorId, "0403");
    EXPECT_EQ(info.productId, "6001");
    EXPECT_EQ(info.manufacturer, "FTDI");
    EXPECT_EQ(info.product, "FT232R USB UART");
    EXPECT_EQ(info.serialNumber, "A50285BI");
    EXPECT_EQ(info.driver, "ftdi_sio");
    // A device sysfs does not know: nothing, and no failure.
    const PortDeviceInfo none = QueryPortDevice((dev / "ttyUSB7").string());
    EXPECT_TRUE(none.vendorId.empty() && none.product.empty() && none.driver.empty());
}

TEST_F(PortsWindowTest, ShowsTheComTableWithTheDevicesAndRefreshesOnDemand) {
    CPortsWnd ports;
    ports.Open();
    EXPECT_EQ(ports.GetWindowText(), "端口");
    ASSERT_EQ(ui::ListGetRowCount(ports, id::kList), 1);
    EXPECT_EQ(Cell(ports, 0, kPortColumn), "COM1");
    EXPECT_EQ(Cell(ports, 0, kStateColumn), "存在");
    EXPECT_EQ(Cell(ports, 0, kDeviceColumn), (dev / "ttyUSB0").string());
    EXPECT_EQ(Cell(ports, 0, kUsbIdColumn), "0403:6001");
    EXPECT_EQ(Cell(ports, 0, kVendorColumn), "FTDI");
    EXPECT_EQ(Cell(ports, 0, kProductColumn), "FT232R USB UART");
    EXPECT_EQ(Cell(ports, 0, kSerialColumn), "A50285BI");

    // A second adapter and a COM9 link to a device that has gone: seen after Refresh only.
    FakeUsbAdapter(sys, "ttyACM0", "1-3");
    fs::create_symlink(pty.slavePath(), dev / "ttyACM0");
    fs::create_symlink(scratch.File("gone"), fs::path(scratch.File("ports")) / "COM9");
    EXPECT_EQ(ui::ListGetRowCount(ports, id::kList), 1);
    ui::test::Click(ports, id::kRefresh);
    ASSERT_EQ(ui::ListGetRowCount(ports, id::kList), 3);
    EXPECT_EQ(Cell(ports, 1, kPortColumn), "COM2");
    EXPECT_EQ(Cell(ports, 1, kUsbIdColumn), "0403:6001");
    EXPECT_EQ(Cell(ports, 2, kPortColumn), "COM9");
    EXPECT_EQ(Cell(ports, 2, kStateColumn), "不存在, 链接");
    EXPECT_EQ(Cell(ports, 2, kUsbIdColumn), "");
    EXPECT_EQ(ports.GetDlgItemText(id::kStatus), "端口链接: " + scratch.File("ports"));
}

TEST_F(PortsWindowTest, EveryTextHasItsEnglish) {
    CPortsWnd ports;
    ports.Open();
    for (const ui::ControlTemplate &c : PortsTemplate().controls) {
        if (c.caption && *c.caption) {
            EXPECT_TRUE(EnglishText(c.caption)) << c.caption;
        }
    }
    for (int column = 0; column < ui::ListGetColumnCount(ports, id::kList); ++column) {
        const std::string caption = ui::ListGetColumnCaption(ports, id::kList, column);
        EXPECT_TRUE(caption == "USB ID" || EnglishText(caption)) << caption;
    }
    ShowLanguage(Language::English);
    EXPECT_EQ(InShownLanguage("存在"), "present");
    EXPECT_EQ(InShownLanguage("不存在, 链接"), "missing, link");
    EXPECT_EQ(InShownLanguage(ports.GetDlgItemText(id::kStatus)), "Port links: " + scratch.File("ports"));
    ShowLanguage(Language::Chinese);
}

} // namespace
} // namespace vexlor::app::test
