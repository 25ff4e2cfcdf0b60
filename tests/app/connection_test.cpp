// Button 1000 against pseudo-terminals: open by a typed device path and as COMn through the port folder,
// close, failed opens, the settings written after an open, and write errors shown in a message box.
#include "app/main_dialog_ids.h"
#include "serial/port_table.h"
#include "tests/app/main_window_fixture.h"
#include "tests/support/pty_pair.h"
#include "ui/test_input.h"

#include <cstdlib>
#include <filesystem>

namespace vexlor::app::test {
namespace {

using ui::test::Choose;
using ui::test::Click;
using ui::test::Type;

// COMn resolves only inside the scratch folder: a port folder of our own and an empty device folder,
// so no test reaches a serial device of this machine.
class ConnectionTest : public MainWindowFixture {
  protected:
    // The environment variables are in place before the test body calls Start(), so the window it
    // opens sees only the scratch folders.
    void SetUp() override {
        MainWindowFixture::SetUp();
        portsDir_ = scratch().File("ports");
        std::filesystem::create_directories(portsDir_);
        std::filesystem::create_directories(scratch().File("dev"));
        ::setenv("VEXLOR_PORTS_DIR", portsDir_.c_str(), 1);
        ::setenv("VEXLOR_DEV_DIR", scratch().File("dev").c_str(), 1);
    }
    // The fixture goes first, while the variables still point at the scratch folders; unsetting
    // them keeps the next test from inheriting the paths.
    void TearDown() override {
        MainWindowFixture::TearDown();
        ::unsetenv("VEXLOR_PORTS_DIR");
        ::unsetenv("VEXLOR_DEV_DIR");
    }
    // The link sits in the port folder, with n counted from 1. create_symlink throws when COMn
    // exists already, so a test can link a number only once.
    void LinkCom(int n, const std::string &device) {
        std::filesystem::create_symlink(device, portsDir_ + "/COM" + std::to_string(n));
    }
    // Checks the window as an open leaves it: port and rate locked, reading and defaults allowed,
    // saving still disabled, the status timer running. The last check also means that no message
    // may have been shown earlier in the test.
    void ExpectOpenState() {
        EXPECT_EQ(dialog->GetDlgItemText(kIdOpenClose), "关闭");
        EXPECT_FALSE(dialog->IsDlgItemEnabled(kIdPortCombo));
        EXPECT_FALSE(dialog->IsDlgItemEnabled(kIdBaudCombo));
        EXPECT_FALSE(dialog->IsDlgItemEnabled(kIdSaveParams));
        EXPECT_TRUE(dialog->IsDlgItemEnabled(kIdReadParams));
        EXPECT_TRUE(dialog->IsDlgItemEnabled(kIdLoadDefaults));
        EXPECT_TRUE(dialog->IsTimerRunning(kStatusTimerId));
        EXPECT_TRUE(messages.empty());
    }
    // The slot really talks to the far end of the line.
    void ExpectLineWorks(vexlor::test::PtyPair &pty) {
        // A Modbus read of four registers from 0x0bb8 (3000), with the CRC in the last two bytes.
        // Nothing answers; only what arrives at the far end is compared. A failed ASSERT here
        // leaves just this helper, and the calling test runs on.
        const std::uint8_t request[] = {0x01, 0x03, 0x0b, 0xb8, 0x00, 0x04, 0xc6, 0x08};
        ASSERT_EQ(WritePort(dialog->m_nPortSlot, request, 8), 8);
        EXPECT_EQ(pty.Receive(8), vexlor::test::Bytes(request, request + 8));
    }
    std::string portsDir_;
};

// Follows one slot through open and close. The close changes the buttons and the timer, but
// m_nPortSlot keeps its number, so bOpen in the table is what tells a closed slot from an open
// one.
TEST_F(ConnectionTest, OpensATypedDevicePathAndCloses) {
    vexlor::test::PtyPair pty;
    Start();
    Type(*dialog, kIdPortCombo, pty.slavePath());
    Click(*dialog, kIdOpenClose);
    // Fatal, because m_nPortSlot indexes the port table next and -1 is no valid index.
    ASSERT_GE(dialog->m_nPortSlot, 0) << messages.size();
    ExpectOpenState();
    const int slot = dialog->m_nPortSlot;
    EXPECT_EQ(SerialPortTable()[slot].lineName, pty.slavePath());
    EXPECT_EQ(SerialPortTable()[slot].nBaudRate, 9600);
    ExpectLineWorks(pty);
    // A typed text selects no entry, so the file gets port 0, which the next start ignores.
    EXPECT_EQ(ReadSettings(), std::optional<std::string>(
                                  "[PortConfig]\r\nport=0\r\n\r\n[BaudRateConfig]\r\nBaudRate=9600\r\n"));

    Click(*dialog, kIdOpenClose);
    EXPECT_EQ(dialog->GetDlgItemText(kIdOpenClose), "打开");
    EXPECT_TRUE(dialog->IsDlgItemEnabled(kIdPortCombo));
    EXPECT_TRUE(dialog->IsDlgItemEnabled(kIdBaudCombo));
    EXPECT_TRUE(dialog->IsDlgItemEnabled(kIdReadParams)); // the close leaves them as they were
    EXPECT_TRUE(dialog->IsDlgItemEnabled(kIdLoadDefaults));
    EXPECT_FALSE(dialog->IsDlgItemEnabled(kIdSaveParams));
    EXPECT_FALSE(dialog->IsTimerRunning(kStatusTimerId));
    EXPECT_EQ(dialog->m_nPortSlot, slot);
    EXPECT_EQ(SerialPortTable()[slot].bOpen, 0);
    const std::uint8_t byte = 0x55;
    EXPECT_EQ(WritePort(slot, &byte, 1), 0); // the closed slot sends nothing
}

// portIndex and baudIndex count from 0 in the two lists, so portIndex 2 is COM3. openedAt is the
// rate expected in the port table, settings the whole file after the open.
struct ComCase {
    const char *name;
    int portIndex;
    int baudIndex;
    int openedAt;
    const char *settings;
};

class ComPortTest : public ConnectionTest, public ::testing::WithParamInterface<ComCase> {};

TEST_P(ComPortTest, OpensComNThroughThePortFolderAndSavesTheChoice) {
    const ComCase &c = GetParam();
    vexlor::test::PtyPair pty;
    LinkCom(c.portIndex + 1, pty.slavePath());
    Start();
    Choose(*dialog, kIdPortCombo, c.portIndex);
    Choose(*dialog, kIdBaudCombo, c.baudIndex);
    Click(*dialog, kIdOpenClose);
    ASSERT_GE(dialog->m_nPortSlot, 0);
    ExpectOpenState();
    EXPECT_EQ(SerialPortTable()[dialog->m_nPortSlot].nPort, c.portIndex + 1);
    EXPECT_EQ(SerialPortTable()[dialog->m_nPortSlot].nBaudRate, c.openedAt);
    ExpectLineWorks(pty);
    EXPECT_EQ(ReadSettings(), std::optional<std::string>(c.settings));
}

// In the last case the opened and the stored rate differ: list entry 5 opens the port at 115200,
// while the file gets 15200.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComPortTest,
    ::testing::Values(ComCase{"Com3At9600", 2, 2, 9600,
                              "[PortConfig]\r\nport=3\r\n\r\n[BaudRateConfig]\r\nBaudRate=9600\r\n"},
                      ComCase{"Com12At38400", 11, 4, 38400,
                              "[PortConfig]\r\nport=12\r\n\r\n[BaudRateConfig]\r\nBaudRate=38400\r\n"},
                      ComCase{"SixthRateStoredAs15200", 0, 5, 115200,
                              "[PortConfig]\r\nport=1\r\n\r\n[BaudRateConfig]\r\nBaudRate=15200\r\n"}),
    [](const ::testing::TestParamInfo<ComCase> &p) { return p.param.name; });

// A typed name needs no list entry: COM35 is found in the port folder like a chosen one, and its
// number ends up in nPort.
TEST_F(ConnectionTest, TypedComNameBeyondTheListOpensThatPort) {
    vexlor::test::PtyPair pty;
    LinkCom(35, pty.slavePath());
    Start();
    Type(*dialog, kIdPortCombo, "COM35");
    Click(*dialog, kIdOpenClose);
    ASSERT_GE(dialog->m_nPortSlot, 0);
    EXPECT_EQ(SerialPortTable()[dialog->m_nPortSlot].nPort, 35);
    EXPECT_EQ(dialog->IsTimerRunning(kStatusTimerId), true);
}

class FailedOpenTest : public ConnectionTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(FailedOpenTest, ShowsTheMessageAndChangesNothing) {
    Start();
    // Taken after Start(), which may itself write the file, so the comparison covers the click
    // alone.
    const std::optional<std::string> fileBefore = ReadSettings();
    Type(*dialog, kIdPortCombo, GetParam());
    Click(*dialog, kIdOpenClose);
    EXPECT_EQ(messages, std::vector<std::string>{"Port open failed!"});
    EXPECT_EQ(dialog->m_nPortSlot, -1);
    EXPECT_EQ(dialog->GetDlgItemText(kIdOpenClose), "打开");
    EXPECT_TRUE(dialog->IsDlgItemEnabled(kIdPortCombo));
    EXPECT_FALSE(dialog->IsDlgItemEnabled(kIdReadParams));
    EXPECT_FALSE(dialog->IsTimerRunning(kStatusTimerId));
    EXPECT_EQ(ReadSettings(), fileBefore);
    // A further click tries again.
    Click(*dialog, kIdOpenClose);
    EXPECT_EQ(messages.size(), 2u);
}

// COM3 and COM35 fail here because this suite never calls LinkCom, so the port folder is empty.
// The cases are named by index; a new text belongs at the end to keep the existing names steady.
INSTANTIATE_TEST_SUITE_P(Texts, FailedOpenTest,
                         ::testing::Values("USB", "COM3", "COM35", "", "/nonexistent/ttyUSB0"));

TEST_F(ConnectionTest, BusyPortFailsToOpenTwice) {
    vexlor::test::PtyPair pty;
    Start();
    const int other = OpenPortPath(pty.slavePath(), 9600, this);
    ASSERT_GE(other, 0);
    Type(*dialog, kIdPortCombo, pty.slavePath());
    Click(*dialog, kIdOpenClose);
    EXPECT_EQ(messages, std::vector<std::string>{"Port open failed!"});
    EXPECT_EQ(dialog->m_nPortSlot, -1);
}

TEST_F(ConnectionTest, WriteErrorOfTheOpenPortIsShownInAMessageBox) {
    vexlor::test::PtyPair pty;
    Start();
    Type(*dialog, kIdPortCombo, pty.slavePath());
    Click(*dialog, kIdOpenClose);
    ASSERT_GE(dialog->m_nPortSlot, 0);
    pty.HangUp();
    // The content plays no part: the far end is gone, so the write reports 0 bytes and the message
    // follows.
    const std::uint8_t request[] = {0x01, 0x06, 0x07, 0xd0, 0x00, 0x01, 0x48, 0x87};
    EXPECT_EQ(WritePort(dialog->m_nPortSlot, request, 8), 0);
    EXPECT_EQ(messages, std::vector<std::string>{"无效句柄，请查看串口是否已经打开!"});
}

} // namespace
} // namespace vexlor::app::test
