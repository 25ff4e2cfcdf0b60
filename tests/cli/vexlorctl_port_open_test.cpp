// Why a port does not open: vexlorctl keeps "Port open failed! (PORT)" first and then names the device
// and the reason, and `ports` marks a link that leads to no serial device and opens no device to list
// it. Nothing reaches any line.
#include "serial/port_table.h"
#include "tests/support/cli_process.h"
#include "tests/support/open_watch.h"
#include "tests/support/pty_pair.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <functional>
#include <grp.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vexlor::test {
namespace {

namespace fs = std::filesystem;

// Runs vexlorctl against port, device and system folders built in a scratch directory, so that the
// serial hardware of the machine does not decide the result. SetUp passes the folders to the
// program through environment variables; each test then fills them with links, files or FIFOs
// before it starts the program. Refused ports go through Status and ExpectFailure, which want exit
// code 1 and a given text on standard error, while the listing tests run `ports` and look for its
// rows. Where a pseudo-terminal takes part in a refusal or in the check for opened devices, the
// test also reads it to show that no byte arrived.
class PortOpenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(dir.File("ports"));
        fs::create_directories(dir.File("dev")); // no serial devices: COMn is only what the links say
        fs::create_directories(dir.File("sys"));
        cli.SetEnv("VEXLOR_PORTS_DIR", dir.File("ports"));
        cli.SetEnv("VEXLOR_DEV_DIR", dir.File("dev"));
        cli.SetEnv("VEXLOR_SYS_DIR", dir.File("sys"));
    }
    CliRun Status(const std::string &port) { return cli.Run({"--port", port, "status"}); }
    // The line may be just a part of the message. The checks are EXPECT, not ASSERT, so a loop
    // over several cases goes on after one that fails.
    void ExpectFailure(const CliRun &run, const std::string &line) {
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_NE(run.err.find(line), std::string::npos) << run.err;
    }
    ScratchDir dir;
    CliProcess cli{dir};
};

TEST_F(PortOpenTest, EachReasonNamesTheDevice) {
    std::ofstream(dir.File("plain")) << "x";
    // The target is never created: a link that leads nowhere must be told apart from a COM name
    // that has no link at all, which is COM7 below.
    fs::create_symlink(dir.File("missing"), dir.File("ports/COM4"));
    // This target exists and is a character device, yet no terminal, so the message has to speak
    // of the kind of device and not of a missing one.
    fs::create_symlink("/dev/null", dir.File("ports/COM5"));
    struct Case {
        std::string port;
        std::string line;
    };
    // For a COM name the expected text shows the link and its target; for a plain path it shows
    // the path alone. The texts are built at run time because the scratch paths differ from run to
    // run.
    const std::vector<Case> cases = {
        {"/dev/null", "error: Port open failed! (/dev/null): /dev/null is not a serial device"},
        {dir.File("plain"),
         "Port open failed! (" + dir.File("plain") + "): " + dir.File("plain") + " is not a serial device"},
        {dir.File("absent"), "Port open failed! (" + dir.File("absent") + "): " + dir.File("absent") +
                                 ": no such device (No such file or directory, error 2)"},
        {"COM4", "Port open failed! (COM4): COM4 (" + dir.File("ports/COM4") + " -> " +
                     dir.File("missing") + "): no such device"},
        {"COM5", "Port open failed! (COM5): COM5 (" + dir.File("ports/COM5") +
                     " -> /dev/null) is not a serial device"},
        {"COM7", "Port open failed! (COM7): COM7 maps to no serial device of this machine (vexlorctl ports "
                 "lists them)"},
    };
    for (const Case &c : cases)
        ExpectFailure(Status(c.port), c.line);
}

TEST_F(PortOpenTest, ALineHeldByAnotherProgramIsBusy) {
    PtyPair line;
    ResetPortTable();
    // The port is opened inside the test process, so the message must name this process: its own
    // pid and cli_input_tests as the program. Renaming the test program would break the expected
    // text.
    const int slot = OpenPortPath(line.slavePath(), 9600, nullptr); // this test holds it exclusively
    // Without a slot nobody holds the line, and the busy message could not appear for the reason
    // under test.
    ASSERT_GE(slot, 0);
    ExpectFailure(Status(line.slavePath()), "Port open failed! (" + line.slavePath() +
                                                "): " + line.slavePath() + " is busy: process " +
                                                std::to_string(::getpid()) + " (cli_input_tests) holds it");
    ClosePort(slot);
    // The refused run must not have sent anything before it noticed the holder.
    EXPECT_TRUE(line.Receive(64, 20, 100).empty());
}

// A device this user may not open, made for the test with the owner and mode of each case; vexlorctl
// runs as nobody, who is in no group.
struct PermissionCase {
    const char *name;
    mode_t mode;
    const char *group;
    std::vector<std::string> said;    // parts of the hint
    std::vector<std::string> notSaid; // advice that would give no access
    // GoogleTest finds this friend through the argument's type and prints the case name instead of
    // the bytes of the struct.
    friend void PrintTo(const PermissionCase &c, std::ostream *os) { *os << c.name; }
};

// PortOpenTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class PermissionHint : public PortOpenTest, public ::testing::WithParamInterface<PermissionCase> {};

TEST_P(PermissionHint, NamesOnlyAGroupThatGivesAccess) {
    const PermissionCase &c = GetParam();
    // Both the chown to user 0 and the change to another user in setpriv need root, so other users
    // skip the test instead of failing it.
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a device to root needs root";
    const group *owner = ::getgrnam(c.group);
    // getgrnam gives null for an unknown group, and gr_gid is read from the result below. The
    // dialout group does not exist on every system.
    if (!owner)
        GTEST_SKIP() << "no group " << c.group << " here";
    // An ordinary file will do as the device, since the mode already refuses the open.
    const std::string device = dir.File("dev/ttyUSB0");
    std::ofstream(device) << "";
    ASSERT_EQ(::chown(device.c_str(), 0, owner->gr_gid), 0);
    // The mode is set by chmod because the umask trims the mode of a newly created file, and the
    // hint quotes the exact mode, such as 0660.
    ASSERT_EQ(::chmod(device.c_str(), c.mode), 0);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0); // nobody must reach the device to be refused by it
    ASSERT_EQ(::chmod(dir.File("dev").c_str(), 0755), 0);
    // Without --clear-groups the program would keep the supplementary groups of this process, and
    // a device of group root with mode 0660 might then open.
    cli.SetRunner({"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    const CliRun run = Status(device);
    ExpectFailure(run, "Port open failed! (" + device + "): " + device +
                           ": permission denied (Permission denied, error 13): ");
    for (const std::string &part : c.said)
        EXPECT_NE(run.err.find(part), std::string::npos) << part << "\n" << run.err;
    // Wrong advice counts as a failure even when the right advice stands beside it.
    for (const std::string &part : c.notSaid)
        EXPECT_EQ(run.err.find(part), std::string::npos) << part << "\n" << run.err;
}

// The cases differ in what joining the owning group would bring. With 0600 the group gets nothing,
// and with 0640 it can read but not write, so both ask for a udev rule. Group root with 0660 would
// give access, but the hint must not send a user into that group. With dialout and 0660 joining is
// enough, so the hint must not spell out a rule with KERNEL==.
INSTANTIATE_TEST_SUITE_P(
    Devices, PermissionHint,
    ::testing::Values(
        PermissionCase{
            "RootOnly0600",
            0600,
            "root",
            {"no group that a user may join can read and write it (mode 0600); give the device to the "
             "group 'dialout' with a udev rule: write the line SUBSYSTEM==\"tty\", KERNEL==\"ttyUSB0\", "
             "MODE=\"0660\", GROUP=\"dialout\" into /etc/udev/rules.d/",
             "sudo udevadm control --reload-rules && sudo udevadm trigger",
             ", and join that group (sudo usermod -aG dialout $USER, then log in again)"},
            {"'root'", "usermod -aG root"}},
        PermissionCase{"RootGroupReadWrite0660",
                       0660,
                       "root",
                       {"(mode 0660); give the device to the group 'dialout' with a udev rule"},
                       {"'root'", "usermod -aG root"}},
        PermissionCase{"DialoutGroupReadOnly0640",
                       0640,
                       "dialout",
                       {"(mode 0640); give the device to the group 'dialout' with a udev rule"},
                       {"join the group 'dialout' that owns it"}},
        PermissionCase{
            "Dialout0660",
            0660,
            "dialout",
            {"join the group 'dialout' that owns it (sudo usermod -aG dialout $USER, then log in again) "
             "or give the device a udev rule"},
            {"KERNEL=="}}),
    [](const auto &p) { return std::string(p.param.name); });

TEST_F(PortOpenTest, PortsOpensNoDeviceToListThem) {
    PtyPair usb;
    fs::create_symlink(usb.slavePath(), dir.File("dev/ttyUSB0"));
    // FIFOs stand in for device nodes: they have the right names, and making them opens nothing.
    for (const char *name : {"ttyS0", "ttyS1", "ttyACM0"})
        ASSERT_EQ(::mkfifo(dir.File("dev/" + std::string(name)).c_str(), 0600), 0);
    // Both ports get the same folders and device link, so the type alone decides: ttyS0 with 4 is
    // listed, ttyS1 with 0 is left out.
    for (const auto &[name, type] :
         std::vector<std::pair<std::string, std::string>>{{"ttyS0", "4"}, {"ttyS1", "0"}}) {
        fs::create_directories(dir.File("sys/devices/port." + name));
        fs::create_directories(dir.File("sys/class/tty/" + name));
        fs::create_symlink(dir.File("sys/devices/port." + name),
                           dir.File("sys/class/tty/" + name + "/device"));
        std::ofstream(dir.File("sys/class/tty/" + name + "/type")) << type << "\n";
    }
    fs::create_symlink(usb.slavePath(), dir.File("ports/COM5"));
    // The watches start after the folders are filled and before the program runs, so they see the
    // run and not the set-up.
    OpenWatch watch;
    watch.Watch(dir.File("dev"));
    // The pseudo-terminal lies outside the scratch folder and is reached through links, so
    // watching the folder would miss an open of it.
    watch.Watch(usb.slavePath());
    const CliRun run = cli.Run({"ports"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The numbers follow the kind of device: ttyUSB0 gets COM1, ttyACM0 COM2 and ttyS0 COM3. The
    // link keeps the number in its own name, COM5, though it leads to the same device as COM1.
    EXPECT_NE(run.out.find("COM1   present  " + dir.File("dev/ttyUSB0") + "\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("COM2   present  " + dir.File("dev/ttyACM0") + "\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("COM3   present  " + dir.File("dev/ttyS0") + "\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("ttyS1"), std::string::npos) << run.out; // a placeholder without a UART
    EXPECT_NE(run.out.find("COM5   present  " + usb.slavePath() + "  (link)\n"), std::string::npos)
        << run.out;
    EXPECT_EQ(watch.Opened(), std::vector<std::string>{});
    EXPECT_TRUE(usb.Receive(64, 20, 100).empty());
}

TEST_F(PortOpenTest, PortsMarksALinkThatLeadsToNoSerialDevice) {
    PtyPair line;
    std::ofstream(dir.File("plain")) << "x";
    fs::create_symlink(line.slavePath(), dir.File("ports/COM2"));
    fs::create_symlink(dir.File("plain"), dir.File("ports/COM3"));
    fs::create_symlink("/dev/null", dir.File("ports/COM6"));
    const CliRun run = cli.Run({"ports"});
    // Links that lead to no serial device are a finding of the list, not a failure of the command,
    // so the exit code stays 0.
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
