// The simulator's own files: the flash file is replaced through a fresh temporary name that nothing can
// be planted at, and a COMn name that leads to a live device is not taken away from its holder.
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_process.h"

#include <gtest/gtest.h>

#include <modbus.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace vexlor::test {
namespace {

namespace fs = std::filesystem;

std::string Read(const std::string &path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes 4002 := 0 (store in flash) through libmodbus.
void StoreInFlash(const std::string &device) {
    modbus_t *ctx = modbus_new_rtu(device.c_str(), 9600, 'N', 8, 1);
    ASSERT_NE(ctx, nullptr);
    modbus_set_slave(ctx, 1);
    ASSERT_EQ(modbus_connect(ctx), 0);
    EXPECT_EQ(modbus_write_register(ctx, 4002, 0), 1) << modbus_strerror(errno);
    modbus_close(ctx);
    modbus_free(ctx);
}

TEST(SimFiles, FlashStoreNeverWritesThroughAPlantedLink) {
    ScratchDir dir;
    const std::string flash = dir.File("flash.txt");
    const std::string victim = dir.File("victim");
    std::ofstream(victim) << "keep\n";
    SimProcess sim({"--state", flash});
    // The name the store used to write first: FILE.tmp.PID.
    fs::create_symlink(victim, flash + ".tmp." + std::to_string(sim.pid()));
    StoreInFlash(sim.devicePath());
    EXPECT_EQ(Read(victim), "keep\n");
    EXPECT_EQ(Read(flash).rfind("vexlor-sim configuration 1\n", 0), 0u) << Read(flash);
    for (const auto &entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << "left behind";
}

TEST(SimFiles, AComNameOfALiveSimulatorIsRefusedUnlessReplace) {
    ScratchDir dir;
    const std::string folder = dir.File("ports");
    ::setenv("VEXLOR_PORTS_DIR", folder.c_str(), 1);
    SimProcess first({"--com", "3"});
    const std::string link = folder + "/COM3";
    ASSERT_EQ(fs::read_symlink(link).string(), first.devicePath());
    std::string refusal;
    try {
        SimProcess second({"--com", "3"});
    } catch (const std::runtime_error &e) {
        refusal = e.what();
    }
    EXPECT_NE(refusal.find("vexlor-sim: cannot publish COM3: " + link + " already leads to " +
                           first.devicePath() + ", held by process " + std::to_string(first.pid()) +
                           " (vexlor-sim); --replace takes the name"),
              std::string::npos)
        << refusal;
    EXPECT_EQ(fs::read_symlink(link).string(), first.devicePath()) << "the name stays with the first";
    {
        SimProcess second({"--com", "3", "--replace"});
        EXPECT_EQ(fs::read_symlink(link).string(), second.devicePath());
        EXPECT_EQ(first.Stop(), 0); // the first leaves the name that is no longer its own
        EXPECT_EQ(fs::read_symlink(link).string(), second.devicePath());
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
    ::unsetenv("VEXLOR_PORTS_DIR");
}

} // namespace
} // namespace vexlor::test
