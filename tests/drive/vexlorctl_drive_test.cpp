// The built vexlorctl against the drive simulator: read --json | save - round trip, refused values,
// motion with --trace, status polling and its interruption.
#include "tests/support/pty_pair.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that the child runs
// with the test's own environment.
extern char **environ;

namespace vexlor {
namespace {

// The exit code stays -1 when the program could not be started or was ended by a signal, so it
// can't be mistaken for a normal exit.
struct CliRun {
    int exitCode = -1;
    std::string out, err;
};

// A file that can't be opened gives an empty string, which lets the watch test poll the output
// before anything is there.
std::string ReadFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the built program as a child process against a simulator owned by the test. Every run
// writes to the same out and err files, so a run has to be finished, and its output read, before
// the next one starts.
class VexlorctlTest : public ::testing::Test {
  protected:
    static std::string Binary() { return std::string(VEXLOR_BUILD_DIR) + "/cli/vexlorctl"; }

    // Puts the connection options ahead of the command, so a test names just the command and its
    // own options.
    std::vector<std::string> Args(std::vector<std::string> command) const {
        std::vector<std::string> args{Binary(), "--port", sim.devicePath(), "--slave", "1"};
        args.insert(args.end(), command.begin(), command.end());
        return args;
    }

    // Starts vexlorctl with standard input from stdinPath (or /dev/null) and its output in files.
    pid_t Start(const std::vector<std::string> &args, const std::string &stdinPath = "/dev/null") {
        // These actions take effect in the child before the program starts and replace descriptors
        // 0, 1 and 2. With files in place of pipes, the child can't block on a full pipe while the
        // test waits for it to exit.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, stdinPath.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, dir.File("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&actions, 2, dir.File("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        // The pointers refer to the strings in args, which must stay unchanged until the spawn
        // call has returned. The list has to end with a null pointer.
        std::vector<char *> argv;
        for (const auto &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        pid_t pid = -1;
        // The path is used as given, without a PATH search. Errors come back as the return value,
        // which is turned into pid -1 below.
        const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        return rc == 0 ? pid : -1;
    }

    // Waits for the child and reaps it, then collects its output, so it is called once for each
    // Start.
    CliRun Finish(pid_t pid) {
        CliRun run;
        int status = 0;
        // The check of pid comes first because waitpid takes -1 to mean any child, and a failed
        // start would then wait for some other process.
        if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            run.exitCode = WEXITSTATUS(status);
        run.out = ReadFile(dir.File("out"));
        run.err = ReadFile(dir.File("err"));
        return run;
    }

    CliRun Run(const std::vector<std::string> &command, const std::string &stdinPath = "/dev/null") {
        return Finish(Start(Args(command), stdinPath));
    }

    // Counts the requests the simulator has received; comparing two readings shows whether a
    // command sent anything.
    long SimRequests() { return test::SimCounter(sim.Command("stats"), "requests"); }

    void WriteJson(const std::string &name, const nlohmann::json &value) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // vexlorctl opens it.
        std::ofstream(dir.File(name)) << value.dump(2);
    }

    test::ScratchDir dir;
    test::SimProcess sim{{"--state", dir.File("flash.txt")}};
};

TEST_F(VexlorctlTest, ReadJsonSavedBackAndEditedRoundTrips) {
    const CliRun read = Run({"read", "--json"});
    // Fatal, since the output of a failed read could not be parsed as JSON.
    ASSERT_EQ(read.exitCode, 0) << read.err;
    nlohmann::json form = nlohmann::json::parse(read.out);
    EXPECT_EQ(form["indexer"], "16");
    EXPECT_EQ(form["workMode"]["upSwitch"], "high");
    EXPECT_EQ(form["workMode"]["holdWhenStopped"], true);

    // Save has to accept both a JSON number, as here, and a string, as in the next line.
    form["runRpm"] = 250;
    form["dropRatio"] = "59";
    form["workMode"]["reverseDirection"] = true;
    form["workMode"]["dwSwitch"] = "low";
    WriteJson("form.json", form);
    // The argument "-" makes save take the form from standard input, which is redirected from the
    // file.
    const CliRun save = Run({"save", "-"}, dir.File("form.json"));
    ASSERT_EQ(save.exitCode, 0) << save.err;
    EXPECT_NE(save.out.find("[1/12] device address\n"), std::string::npos) << save.out;
    EXPECT_NE(save.out.find("[12/12] store in flash\n"), std::string::npos) << save.out;
    EXPECT_NE(save.out.find("The parameter is written successfully. If you change the address or baud rate, "
                            "restart the device\n"),
              std::string::npos)
        << save.out;

    const CliRun again = Run({"read", "--json"});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    // The form is brought to what the second read should print: speeds come back as strings with
    // one decimal, and the label follows the new ratio. Everything else must return exactly as it
    // was sent.
    form["runRpm"] = "250.0";
    form["dropCurrentLabel"] = "降电流:在0-300.0Rpm按扭矩曲线%59扭矩输出"; // 59 stays 59
    EXPECT_EQ(nlohmann::json::parse(again.out), form);
}

TEST_F(VexlorctlTest, RefusedValueExitsWithItsMessageBeforeAnythingIsSent) {
    const CliRun read = Run({"read", "--json"});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    nlohmann::json form = nlohmann::json::parse(read.out);
    // Taken after the read, so that the final comparison covers the three refused saves alone.
    const long before = SimRequests();

    form["indexer"] = "3";
    WriteJson("bad.json", form);
    CliRun save = Run({"save", dir.File("bad.json")});
    // Exit code 2 stands for refused input; a drive that doesn't answer gives 1, as the status
    // test shows.
    EXPECT_EQ(save.exitCode, 2);
    EXPECT_NE(save.err.find("Indexer Must:1 2 4 8 16 32 64 128"), std::string::npos) << save.err;

    // The indexer is made valid again so that the baud rate is the value that gets refused.
    form["indexer"] = "16";
    form["driveBaud"] = "115200";
    WriteJson("bad.json", form);
    save = Run({"save", dir.File("bad.json")});
    EXPECT_EQ(save.exitCode, 2);
    EXPECT_NE(save.err.find("baud rate Must:2400 4800 9600 19200 38400"), std::string::npos) << save.err;

    // The baud rate is still the refused 115200, so this also checks that a missing field is
    // reported ahead of a bad value.
    form.erase("homeRpm");
    WriteJson("bad.json", form);
    save = Run({"save", dir.File("bad.json")});
    EXPECT_EQ(save.exitCode, 2);
    EXPECT_NE(save.err.find("missing field 'homeRpm'"), std::string::npos) << save.err;
    EXPECT_EQ(SimRequests(), before);
}

TEST_F(VexlorctlTest, MotionCommandWithTracePrintsTheEchoLines) {
    const CliRun run = Run({"--trace", "position", "1000"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The frame holds address 01, function 10, register 07 d2 (2002), count 2, four data bytes
    // with 00 00 03 e8 (1000), and the CRC. The reply checked next repeats the address, function,
    // register and count.
    EXPECT_NE(run.out.find("Send[Function Code16]: 01 10 07 d2 00 02 04 00 00 03 e8 59 a4\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("Function Code16[8]: 01 10 07 d2 00 02"), std::string::npos) << run.out;
    EXPECT_EQ(Run({"position", "ten"}).exitCode, 2);
}

TEST_F(VexlorctlTest, StatusPrintsTheFourLabelsAndFailsOnASilentDrive) {
    const CliRun run = Run({"status", "--count", "2"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The object speed equals the factory run speed even though the motor is idle. With a count of
    // 2, the same line must appear twice.
    const std::string line = "Current Pos:0\tObject Pos:0\tState:Idle[000]\tObjectRpm：120.0\n";
    EXPECT_EQ(run.out, line + line);

    ASSERT_EQ(sim.Command("silent:count=1").rfind("ok", 0), 0u);
    const CliRun silent = Run({"status"});
    EXPECT_EQ(silent.exitCode, 1);
    EXPECT_NE(silent.err.find("status 1"), std::string::npos) << silent.err;
}

TEST_F(VexlorctlTest, StatusWatchEndsCleanlyOnInterrupt) {
    const pid_t pid = Start(Args({"status", "--watch", "50"}));
    // Must be fatal: kill with pid -1 would signal every process the test is allowed to reach.
    ASSERT_GT(pid, 0);
    const auto start = std::chrono::steady_clock::now();
    // Waiting for output makes sure the program is already polling when the signal comes. After 10
    // seconds the loop gives up and the signal is sent anyway.
    while (ReadFile(dir.File("out")).find('\n') == std::string::npos && test::MillisSince(start) < 10000)
        std::this_thread::sleep_for(std::chrono::milliseconds(10)); // waiting for the first poll's line
    kill(pid, SIGINT);
    const CliRun run = Finish(pid);
    // Exit code 0 means the program handled the signal and left normally; death by the signal
    // would show as -1.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Just the start is compared, because the number of polls before the interrupt varies.
    EXPECT_EQ(run.out.rfind("Current Pos:0\t", 0), 0u) << run.out;
}

} // namespace
} // namespace vexlor
