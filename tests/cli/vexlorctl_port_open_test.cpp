// Why a port does not open: vexlorctl keeps "Port open failed! (PORT)" first and then names the device
// and the reason, and `ports` marks a link that leads to no serial device. Nothing reaches any line.
#include "serial/port_table.h"
#include "tests/support/cli_process.h"
#include "tests/support/pty_pair.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vexlor::test {
namespace {

namespace fs = std::filesystem;

class PortOpenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(dir.File("ports"));
        fs::create_directories(dir.File("dev")); // no serial devices: COMn is only what the links say
        cli.SetEnv("VEXLOR_PORTS_DIR", dir.File("ports"));
        cli.SetEnv("VEXLOR_DEV_DIR", dir.File("dev"));
    }
    CliRun Status(const std::string &port) { return cli.Run({"--port", port, "status"}); }
    void ExpectFailure(const CliRun &run, const std::string &line) {
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_NE(run.err.find(line), std::string::npos) << run.err;
    }
    ScratchDir dir;
    CliProcess cli{dir};
};

TEST_F(PortOpenTest, EachReasonNamesTheDevice) {
    std::ofstream(dir.File("plain")) << "x";
    fs::create_symlink(dir.File("missing"), dir.File("ports/COM4"));
    fs::create_symlink("/dev/null", dir.File("ports/COM5"));
    struct Case {
        std::string port;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"/dev/null", "error: Port open failed! (/dev/null): /dev/null is not a serial device"},
        {dir.File("plain"),
         "Port open failed! (" + dir.File("plain") + "): " + dir.File("plain") + " is not a serial device"},
        {dir.File("absent"), "Port open failed! (" + dir.File("absent") + "): " + dir.File("absent") +
                                 ": no such device (No such file or directory, error 2)"},
        {"COM4", "Port open failed! (COM4): COM4 is " + dir.File("ports/COM4") + " -> " +
                     dir.File("missing") + ": no such device"},
        {"COM5", "Port open failed! (COM5): COM5 is " + dir.File("ports/COM5") +
                     " -> /dev/null is not a "
                     "serial device"},
        {"COM7", "Port open failed! (COM7): COM7 maps to no serial device of this machine (vexlorctl ports "
                 "lists them)"},
    };
    for (const Case &c : cases)
        ExpectFailure(Status(c.port), c.line);
}

TEST_F(PortOpenTest, ALineHeldByAnotherProgramIsBusy) {
    PtyPair line;
    ResetPortTable();
    const int slot = OpenPortPath(line.slavePath(), 9600, nullptr); // this test holds it exclusively
    ASSERT_GE(slot, 0);
    ExpectFailure(Status(line.slavePath()), "Port open failed! (" + line.slavePath() +
                                                "): " + line.slavePath() + " is busy: process " +
                                                std::to_string(::getpid()) + " (cli_input_tests) holds it");
    ClosePort(slot);
    EXPECT_TRUE(line.Receive(64, 20, 100).empty());
}

TEST_F(PortOpenTest, PermissionDeniedNamesTheGroupAndTheWayOut) {
    PtyPair line;
    ASSERT_EQ(::chmod(line.slavePath().c_str(), 0600), 0);
    if (::geteuid() == 0) // root opens anything: run vexlorctl as nobody
        cli.SetRunner({"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    const CliRun run = Status(line.slavePath());
    ExpectFailure(run, "Port open failed! (" + line.slavePath() + "): " + line.slavePath() +
                           ": permission denied (Permission denied, error 13): join the group '");
    EXPECT_NE(run.err.find("' that owns it (sudo usermod -aG "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(" $USER, then log in again) or give the device a udev rule"), std::string::npos);
    EXPECT_TRUE(line.Receive(64, 20, 100).empty());
}

TEST_F(PortOpenTest, PortsMarksALinkThatLeadsToNoSerialDevice) {
    PtyPair line;
    std::ofstream(dir.File("plain")) << "x";
    fs::create_symlink(line.slavePath(), dir.File("ports/COM2"));
    fs::create_symlink(dir.File("plain"), dir.File("ports/COM3"));
    fs::create_symlink("/dev/null", dir.File("ports/COM6"));
    const CliRun run = cli.Run({"ports"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("COM2   present  " + line.slavePath() + "  (link)\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("COM3   no-tty   " + dir.File("plain") + "  (link)  not a serial device\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("COM6   no-tty   /dev/null  (link)  not a serial device\n"), std::string::npos)
        << run.out;
}

} // namespace
} // namespace vexlor::test
