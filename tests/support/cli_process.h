#pragma once
// Runs the built vexlorctl as a separate process for a test, with its standard input from a file and
// its standard output and error captured in files of a scratch folder.
//
//   vexlor::test::CliProcess cli(dir);                      // dir: a ScratchDir of the test
//   cli.SetEnv("XDG_STATE_HOME", dir.File("state"));
//   const auto run = cli.Run({"--port", sim.devicePath(), "read", "--json"});
//   EXPECT_EQ(run.exitCode, 0) << run.err;
//
// The executable is $VEXLORCTL when set, else <build dir>/cli/vexlorctl (VEXLOR_BUILD_DIR). Every run
// gets XDG_STATE_HOME inside the scratch folder unless the test sets it, so backups of a test never
// land in the home folder of whoever runs the tests. VEXLOR_PORT, VEXLOR_BAUD, VEXLOR_SLAVE and
// COLUMNS are empty unless the test sets them.

#include "tests/support/scratch_dir.h"

#include <map>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace vexlor::test {

struct CliRun {
    int exitCode = -1; // the exit status, -1 when the process did not exit normally
    std::string out, err;
};

class CliProcess {
  public:
    explicit CliProcess(const ScratchDir &dir);

    static std::string ExecutablePath();

    // A program and its arguments that start vexlorctl for the runs that follow, e.g. setpriv with
    // another user's ids (empty: vexlorctl is started itself).
    void SetRunner(std::vector<std::string> runner) { runner_ = std::move(runner); }

    // Where standard output of the runs that follow goes instead of outPath() (e.g. /dev/full; the run's
    // out text is then empty). An empty path restores outPath().
    void SetStdoutPath(std::string path) { stdoutPath_ = std::move(path); }

    // An environment variable for the runs that follow (replacing the test's own value).
    void SetEnv(const std::string &name, const std::string &value) { env_[name] = value; }

    // Starts vexlorctl with args (without the program name); returns its pid, or -1.
    pid_t Start(const std::vector<std::string> &args, const std::string &stdinPath = "/dev/null");
    // Waits for the run started last and collects its output.
    CliRun Finish(pid_t pid);
    CliRun Run(const std::vector<std::string> &args, const std::string &stdinPath = "/dev/null") {
        return Finish(Start(args, stdinPath));
    }

    // The files of the run started last.
    std::string outPath() const { return dir_.File("cli-out"); }
    std::string errPath() const { return dir_.File("cli-err"); }

  private:
    const ScratchDir &dir_;
    std::map<std::string, std::string> env_;
    std::vector<std::string> runner_;
    std::string stdoutPath_;
};

// The whole content of a file ("" when it cannot be read).
std::string ReadWholeFile(const std::string &path);

// args with every argument that is one of the keys of values (a placeholder such as "@LINE" in a table
// of cases) replaced by its value; the other arguments as they are.
std::vector<std::string> WithPlaceholders(const std::vector<std::string> &args,
                                          const std::map<std::string, std::string> &values);

// The parameter file as `read --json` writes it for a freshly started simulator (stopped again before
// this returns). A failed read fails the calling test and gives "".
std::string FreshSimParameterFile();

} // namespace vexlor::test
