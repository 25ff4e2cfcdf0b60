// Each drive keeps its own address: a parameter file saved to a list of drives writes every drive's own
// address into its register 3000, compare of the list checks each against the address it answers at,
// and a save to one drive refuses to move it to another address unless --change-address is given.
#include "tests/support/cli_process.h"
#include "tests/support/drive_peer.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

namespace vexlor {
namespace {

using test::CliRun;

class PerDriveAddressTest : public ::testing::Test {
  protected:
    PerDriveAddressTest() {
        for (std::uint8_t a = 1; a <= 3; ++a)
            peer.AddDrive(a);
        peer.SetFloat(1, 3038, 250.0f); // the master drive runs at 250 rpm, the others at 120
    }

    CliRun Run(const std::string &slave, std::vector<std::string> command) {
        std::vector<std::string> args{"--port", peer.devicePath(), "--slave", slave};
        args.insert(args.end(), command.begin(), command.end());
        return cli.Run(args);
    }

    // `read --json` of drive 1, written to a file.
    std::string MasterFile(const std::string &deviceAddr = "") {
        const CliRun read = Run("1", {"read", "--json"});
        EXPECT_EQ(read.exitCode, 0) << read.err;
        std::string text = read.out;
        if (!deviceAddr.empty())
            text = std::regex_replace(text, std::regex(R"("deviceAddr": "1")"),
                                      "\"deviceAddr\": \"" + deviceAddr + "\"");
        const std::string path = dir.File("master.json");
        std::ofstream(path) << text;
        return path;
    }

    test::DrivePeer peer;
    test::ScratchDir dir;
    test::CliProcess cli{dir};
};

TEST_F(PerDriveAddressTest, SaveToAListKeepsEveryDrivesAddressAndCompareChecksIt) {
    const std::string master = MasterFile();
    const CliRun save = Run("1-3", {"save", master});
    ASSERT_EQ(save.exitCode, 0) << save.out << save.err;
    for (std::uint8_t a = 1; a <= 3; ++a) {
        EXPECT_EQ(peer.Register(a, 3000), a) << "drive " << int(a);
        EXPECT_EQ(peer.Register(a, 3038), 0x437A) << "drive " << int(a); // 250.0f = 0x437A0000
        EXPECT_EQ(peer.FlashStores(a), 1) << "drive " << int(a);
    }

    const CliRun same = Run("1-3", {"compare", master});
    EXPECT_EQ(same.exitCode, 0) << same.out << same.err;
    EXPECT_NE(same.out.find("0 of 3 drives failed"), std::string::npos) << same.out;

    peer.SetRegister(2, 3000, 7); // drive 2 would answer at 7 after a restart
    const CliRun moved = Run("1-3", {"compare", master});
    EXPECT_EQ(moved.exitCode, 1) << moved.out << moved.err;
    EXPECT_TRUE(std::regex_search(moved.out, std::regex(R"(--- slave 2 ---\n.*\ndeviceAddr +7 +2\n)")))
        << moved.out;
    EXPECT_TRUE(std::regex_search(moved.out, std::regex(R"(\n2 +failed +1 field differs\n)"))) << moved.out;
    EXPECT_NE(moved.out.find("1 of 3 drives failed"), std::string::npos) << moved.out;
}

TEST_F(PerDriveAddressTest, SaveToOneDriveRefusesAnotherAddressUnlessAsked) {
    const int before = peer.RequestCount();
    const CliRun other = Run("2", {"save", MasterFile()});
    EXPECT_EQ(other.exitCode, 2);
    EXPECT_NE(other.err.find("the file's device address is 1 but --slave is 2"), std::string::npos)
        << other.err;
    EXPECT_NE(other.err.find("--change-address"), std::string::npos) << other.err;

    // A backup of drive 1 restored to drive 2, its address edited to match: still another drive's file.
    const CliRun restored = Run("2", {"save", MasterFile("2")});
    EXPECT_EQ(restored.exitCode, 2);
    EXPECT_NE(restored.err.find("the file was read from slave 1 but --slave is 2"), std::string::npos)
        << restored.err;

    const CliRun list = Run("2-3", {"save", MasterFile(), "--change-address"});
    EXPECT_EQ(list.exitCode, 2);
    EXPECT_NE(list.err.find("--change-address takes one drive"), std::string::npos) << list.err;
    EXPECT_EQ(peer.RequestCount(), before + 3 * 4) << "only the three reads of drive 1 went out";

    const CliRun asked = Run("2", {"save", MasterFile(), "--change-address"});
    EXPECT_EQ(asked.exitCode, 0) << asked.out << asked.err;
    EXPECT_EQ(peer.Register(2, 3000), 1);
}

} // namespace
} // namespace vexlor
