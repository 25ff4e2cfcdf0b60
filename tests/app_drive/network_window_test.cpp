// The main window on network lines typed into the port box: mbtcp:// and tcp:// against the simulator
// on 127.0.0.1, read as on a serial line; the settings file keeps no selection for the typed text.
#include "app/main_dialog_ids.h"
#include "serial/port_table.h"
#include "tests/app_drive/drive_window_fixture.h"
#include "tests/support/sim_process.h"

namespace vexlor::app::test {
namespace {

class NetworkWindowTest : public DriveWindowTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(NetworkWindowTest, OpensTheTypedLineAndReadsTheParameters) {
    const std::string scheme = GetParam();
    sim = std::make_unique<vexlor::test::SimProcess>(
        std::vector<std::string>{scheme == "mbtcp://" ? "--mbtcp" : "--tcp", "127.0.0.1:0"});
    const std::string text = scheme + sim->devicePath();
    Start();
    Type(kIdPortCombo, text);
    Click(kIdOpenClose);
    ASSERT_GE(dialog->m_nPortSlot, 0) << messages.size();
    EXPECT_EQ(SerialPortTable()[dialog->m_nPortSlot].lineName, text);
    EXPECT_EQ(Text(kIdOpenClose), "关闭");
    Click(kIdReadParams);
    EXPECT_EQ(Text(kIdDeviceAddr), "1");
    EXPECT_EQ(Text(kIdIndexer), "16");
    EXPECT_EQ(Text(kIdHomeMaxSteps), "200000");
    EXPECT_EQ(Text(kIdRunRpm), "120.0");
    EXPECT_EQ(Text(kIdSendLine), "发送功能码[03]: 01 03 0b dc 00 04 87 d7");
    EXPECT_TRUE(messages.empty());
    // A typed text selects no entry: the file gets port 0, which the next start ignores.
    EXPECT_EQ(ReadSettings(), std::optional<std::string>(
                                  "[PortConfig]\r\nport=0\r\n\r\n[BaudRateConfig]\r\nBaudRate=9600\r\n"));
}

INSTANTIATE_TEST_SUITE_P(Schemes, NetworkWindowTest, ::testing::Values("mbtcp://", "tcp://"),
                         [](const auto &p) { return std::string(p.param[0] == 'm' ? "mbtcp" : "tcp"); });

TEST_F(DriveWindowTest, RefusedNetworkLineShowsThePortOpenMessage) {
    Start();
    Type(kIdPortCombo, "mbtcp://127.0.0.1:1");
    Click(kIdOpenClose);
    EXPECT_EQ(dialog->m_nPortSlot, -1);
    EXPECT_EQ(messages, std::vector<std::string>{"Port open failed!"});
    EXPECT_EQ(Text(kIdOpenClose), "打开");
}

} // namespace
} // namespace vexlor::app::test
