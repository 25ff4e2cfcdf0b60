#pragma once
// Helpers for the serial-line suites: a clean port table per test, environment overrides that are
// undone afterwards, and a stopwatch that also counts the CPU time of the calling thread.

#include "serial/port_table.h"
#include "tests/support/pty_pair.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/stopwatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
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

// Writes bytes from the far end of a line in the background: after delayMs, with gapMs between bytes
// (in one write when gapMs is 0). It notes when it began each write, so that a test measures the
// tool's deadlines from the bytes as they really came, however late a busy machine ran the sender.
class TimedSender {
  public:
    TimedSender(int fd, std::vector<std::uint8_t> bytes, int delayMs, int gapMs = 0);
    ~TimedSender() { Join(); }
    TimedSender(const TimedSender &) = delete;
    TimedSender &operator=(const TimedSender &) = delete;

    // Waits for the last write; returns when it began.
    std::chrono::steady_clock::time_point Join();
    const std::vector<std::uint8_t> &bytes() const { return bytes_; }
    // When each write began (one per byte when gapMs > 0); complete after Join().
    const std::vector<std::chrono::steady_clock::time_point> &writeTimes() const { return writeTimes_; }

  private:
    std::vector<std::uint8_t> bytes_;
    std::vector<std::chrono::steady_clock::time_point> writeTimes_;
    std::thread thread_;
};

// Starts every test with a reset table and no write-error notifier; closes whatever a test left open.
class PortTableTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
};

// A PortTableTest whose device folder (VEXLOR_DEV_DIR), port folder (VEXLOR_PORTS_DIR) and sysfs root
// (VEXLOR_SYS_DIR) are scratch folders of the test, so that no device of this machine is touched and
// none of its UARTs counts.
class ScratchPortFoldersTest : public PortTableTest {
  protected:
    ScratchDir dev, ports, sys;
    EnvOverride devEnv{"VEXLOR_DEV_DIR", dev.path()};
    EnvOverride portsEnv{"VEXLOR_PORTS_DIR", ports.path()};
    EnvOverride sysEnv{"VEXLOR_SYS_DIR", sys.path()};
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
