#pragma once
// Starts the drive simulator (vexlor-sim) as a child process for a test and stops it again.
//
//   vexlor::test::SimProcess sim({"--state", dir.File("flash.txt")});
//   OpenPortPath(sim.devicePath(), 9600, nullptr);
//   sim.Command("silent:count=1");     // waits for the simulator's "ok ..." acknowledgement
//   ...
//   sim.Stop();                        // SIGTERM and wait; then sim.stderrText() has the counters
//
// The executable is $VEXLOR_SIM when set, else <build dir>/sim/vexlor-sim (VEXLOR_BUILD_DIR). The
// child ends with the test process (parent-death signal), so a crashed test leaves no simulator behind;
// create the object on a thread that outlives it. The fixture ignores SIGPIPE in the test process.

#include <string>
#include <sys/types.h>
#include <vector>

namespace vexlor::test {

class SimProcess {
  public:
    // Starts the simulator with args and reads the device path from its first line of output.
    // Throws std::runtime_error (with the simulator's error output) when it does not start or prints
    // no path within startTimeoutMs.
    explicit SimProcess(const std::vector<std::string> &args = {}, int startTimeoutMs = 10000);
    ~SimProcess();
    SimProcess(const SimProcess &) = delete;
    SimProcess &operator=(const SimProcess &) = delete;

    static std::string ExecutablePath();

    // The slave side of the simulator's pseudo-terminal (/dev/pts/N); with --tcp or --mbtcp the
    // address it listens on (127.0.0.1:PORT).
    const std::string &devicePath() const { return devicePath_; }
    pid_t pid() const { return pid_; }
    bool running() const { return pid_ > 0; }

    // Sends one line to the simulator's standard input (a fault spec, "clear", "state=0x80",
    // "stats") and returns its acknowledgement ("ok ..." or "error ..."); an empty text when none
    // came within timeoutMs or the simulator has ended.
    std::string Command(const std::string &line, int timeoutMs = 5000);

    // Closes the simulator's standard input (it goes on serving; Command() then returns "").
    void CloseInput();

    // Stops the simulator: SIGTERM, then SIGKILL if it has not ended within timeoutMs. Returns its
    // exit status as waitpid gives it (-1 when it was not running). Idempotent.
    int Stop(int timeoutMs = 5000);

    // Everything the simulator wrote to standard error (complete after Stop()).
    std::string stderrText() const;

  private:
    std::string ReadLine(int timeoutMs);
    pid_t pid_ = -1;
    int stdin_ = -1;
    int stdout_ = -1;
    int stderrFile_ = -1; // an unlinked temporary file: never fills up like a pipe
    std::string stdoutPending_;
    std::string devicePath_;
    int exitStatus_ = -1;
};

// The counter value "name=N" in a text such as the simulator's acknowledgement or its final
// standard-error lines; -1 when absent. With several matches, the last one counts.
long SimCounter(const std::string &text, const std::string &name);

} // namespace vexlor::test
