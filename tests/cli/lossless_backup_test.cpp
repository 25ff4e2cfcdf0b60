// A backup keeps the drive's raw register words, so a restore writes back exactly what the drive held,
// also what the form can only show rounded or not at all: 12.34 and 0.05 rpm, a ratio of 0.555, NaN,
// work-mode bits without a control, an address word with a high byte.
#include "tests/support/cli_process.h"
#include "tests/support/drive_peer.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <limits>
#include <regex>

namespace vexlor {
namespace {

using nlohmann::json;
using test::CliRun;

// The registers the twelve steps of a save write (the store command 4002 aside).
const std::vector<std::uint16_t> kSavedRegisters = {3000, 3001, 3002, 3003, 3010, 3011, 3014, 3015, 3020,
                                                    3025, 3026, 3027, 3028, 3036, 3037, 3038, 3039};

class LosslessBackupTest : public ::testing::Test {
  protected:
    LosslessBackupTest() {
        peer.AddDrive(5);
        peer.SetRegister(5, 3000, 0x0105); // answers at 5; the high byte has no field
        peer.SetRegister(5, 3002, 0xFFFF); // every work-mode bit, also those without a control
        peer.SetRegister(5, 3010, 0xFFFF); // -7 maximum homing steps
        peer.SetRegister(5, 3011, 0xFFF9);
        peer.SetFloat(5, 3025, 0.555f); // shows as 56 %
        peer.SetFloat(5, 3027, 0.05f);  // shows as 0.1
        peer.SetFloat(5, 3036, std::numeric_limits<float>::quiet_NaN());
        peer.SetFloat(5, 3038, 12.34f); // shows as 12.3
        peer.AddDrive(6);               // a drive with factory values
    }

    CliRun Run(const std::string &slave, std::vector<std::string> command) {
        std::vector<std::string> args{"--port", peer.devicePath(), "--slave", slave};
        args.insert(args.end(), command.begin(), command.end());
        return cli.Run(args);
    }

    std::map<std::uint16_t, std::uint16_t> Saved(std::uint8_t address) const {
        std::map<std::uint16_t, std::uint16_t> out;
        for (const std::uint16_t r : kSavedRegisters)
            out[r] = peer.Register(address, r);
        return out;
    }

    std::string Write(const std::string &name, const json &value) {
        std::ofstream(dir.File(name)) << value.dump(2);
        return dir.File(name);
    }

    test::DrivePeer peer;
    test::ScratchDir dir;
    test::CliProcess cli{dir};
};

TEST_F(LosslessBackupTest, ABackupOfOddValuesRestoresEveryWord) {
    const auto original = Saved(5);

    // Factory values for drive 5, as texts only (no words): the save backs drive 5 up first.
    const CliRun factory = Run("6", {"read", "--json"});
    ASSERT_EQ(factory.exitCode, 0) << factory.err;
    json other = json::parse(factory.out);
    other.erase("registers");
    other["slave"] = 5;
    other["deviceAddr"] = "5";
    const CliRun change = Run("5", {"save", Write("other.json", other)});
    ASSERT_EQ(change.exitCode, 0) << change.out << change.err;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(change.out, m, std::regex("backup: (\\S+)\n"))) << change.out;
    const std::string backup = m[1];
    ASSERT_NE(Saved(5), original);
    EXPECT_EQ(peer.Register(5, 3000), 5);

    const json file = json::parse(test::ReadWholeFile(backup));
    EXPECT_EQ(file["homeRpm"], "nan");
    EXPECT_EQ(file["runRpm"], "12.3");
    EXPECT_EQ(file["registers"]["3000"], "0x0105");
    EXPECT_EQ(file["registers"]["3038"], "0x4145");
    EXPECT_EQ(file["registers"]["3039"], "0x70a4");

    // Compared word for word: 12.34 is not the drive's 120.0, and the texts name it.
    const CliRun before = Run("5", {"compare", backup});
    EXPECT_EQ(before.exitCode, 1) << before.out << before.err;
    EXPECT_TRUE(std::regex_search(before.out, std::regex(R"(\nrunRpm +120\.0 +12\.3\n)"))) << before.out;
    EXPECT_TRUE(std::regex_search(before.out, std::regex(R"(\nhomeRpm +60\.0 +nan\n)"))) << before.out;

    const CliRun restore = Run("5", {"save", backup});
    ASSERT_EQ(restore.exitCode, 0) << restore.out << restore.err;
    EXPECT_EQ(Saved(5), original);
    EXPECT_EQ(peer.FlashStores(5), 2);
    const CliRun after = Run("5", {"compare", backup});
    EXPECT_EQ(after.exitCode, 0) << after.out << after.err;
}

// An edited text in a file with words is written from the text; the other fields keep their words.
TEST_F(LosslessBackupTest, AnEditedFieldIsWrittenFromItsText) {
    const auto original = Saved(5);
    const CliRun read = Run("5", {"read", "--json"});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    json file = json::parse(read.out);
    file["dropRatio"] = "70";
    const CliRun save = Run("5", {"save", Write("edited.json", file), "--no-backup"});
    ASSERT_EQ(save.exitCode, 0) << save.out << save.err;
    auto expected = original;
    expected[3025] = 0x3F33; // 0.7
    expected[3026] = 0x3333;
    EXPECT_EQ(Saved(5), expected);

    // Compare names a difference the texts cannot show by the words.
    peer.SetFloat(5, 3038, 12.3f);
    const CliRun compare = Run("5", {"compare", dir.File("edited.json")});
    EXPECT_EQ(compare.exitCode, 1);
    EXPECT_TRUE(std::regex_search(compare.out,
                                  std::regex(R"(\nrunRpm +12\.3 \(0x4144cccd\) +12\.3 \(0x414570a4\)\n)")))
        << compare.out;
}

} // namespace
} // namespace vexlor
