#pragma once
// Helpers for the serial-line suites: a clean port table per test, environment overrides that are
// undone afterwards, and a stopwatch that also counts the CPU time of the calling thread.

#include "serial/port_table.h"
#include "tests/support/pty_pair.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace vexlor::test {

// Sets (or, with nullopt, removes) an environment variable for the life of the object.
class EnvOverride {
  public:
    EnvOverride(std::string name, const std::optional<std::string> &value);
    ~EnvOverride();
    EnvOverride(const EnvOverride &) = delete;
    EnvOverride &operator=(const EnvOverride &) = delete;

  private:
    std::string name_;
    std::optional<std::string> old_;
};

// CPU time (user + system) of the calling thread so far, in milliseconds.
double ThreadCpuMs();

struct TimedRead {
    int got = 0;
    double wallMs = 0;                         // elapsed on the monotonic clock
    double cpuMs = 0;                          // CPU time the reading thread used meanwhile
    std::chrono::steady_clock::time_point end; // when ReadPort returned
};

// ReadPort into buffer, timed.
TimedRead TimeReadPort(int slot, std::uint8_t *buffer, int count, int timeoutMs);

// Starts every test with a reset table and no write-error notifier; closes whatever a test left open.
class PortTableTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
};

// A PortTableTest whose device folder (VEXLOR_DEV_DIR) and port folder (VEXLOR_PORTS_DIR) are scratch
// folders of the test, so that no device of this machine is touched.
class ScratchPortFoldersTest : public PortTableTest {
  protected:
    ScratchDir dev, ports;
    EnvOverride devEnv{"VEXLOR_DEV_DIR", dev.path()};
    EnvOverride portsEnv{"VEXLOR_PORTS_DIR", ports.path()};
};

// A PortTableTest with the near end of a pseudo-terminal open in slot 0 at 9600 baud; the far end is
// the test's. TearDown first waits for the far end's background sender to finish.
class OpenPtyPortTest : public PortTableTest {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Waits (at most 2 s) until bytes sent from the far end are waiting on the tool's side.
    void WaitUntilPending();

    PtyPair pty;
    int slot = -1;
};

} // namespace vexlor::test
