/*
 * Puts port-table tests on a known footing and supplies the clocks they measure with. Setup resets
 * the table before opening a pseudo-terminal on it; teardown runs in reverse, joining background
 * writers before closing ports. Timed reads and the sender's timestamps share the monotonic clock,
 * so a test can subtract one from the other.
 */
#include "tests/serial/serial_fixtures.h"

#include "tests/support/pty_pair.h"

#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>

namespace vexlor::test {

EnvOverride::EnvOverride(std::string name, const std::optional<std::string> &value) : name_(std::move(name)) {
    // Copied before setenv or unsetenv below, which may invalidate the pointer from getenv. A
    // variable set to an empty string still counts as set and is restored as such.
    if (const char *old = std::getenv(name_.c_str()))
        old_ = old;
    if (value)
        ::setenv(name_.c_str(), value->c_str(), 1);
    else
        ::unsetenv(name_.c_str());
}

EnvOverride::~EnvOverride() {
    if (old_)
        ::setenv(name_.c_str(), old_->c_str(), 1);
    else
        ::unsetenv(name_.c_str());
}

double ThreadCpuMs() {
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    auto ms = [](const timeval &t) {
        return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

TimedRead TimeReadPort(int slot, std::uint8_t *buffer, int count, int timeoutMs) {
    TimedRead result;
    const double cpuStart = ThreadCpuMs();
    const auto start = std::chrono::steady_clock::now();
    result.got = ReadPort(slot, buffer, count, timeoutMs);
    result.end = std::chrono::steady_clock::now();
    result.wallMs = std::chrono::duration<double, std::milli>(result.end - start).count();
    result.cpuMs = ThreadCpuMs() - cpuStart;
    return result;
}

void PortTableTest::SetUp() {
    ResetPortTable();
    SetWriteErrorNotifier({});
}

void PortTableTest::TearDown() {
    for (int slot = 0; slot < kPortSlotCount; ++slot)
        ClosePort(slot);
    ResetPortTable();
    SetWriteErrorNotifier({});
}

void OpenPtyPortTest::SetUp() {
    PortTableTest::SetUp();
    slot = OpenPortPath(pty.slavePath(), 9600, nullptr);
    ASSERT_EQ(slot, 0);
}

void OpenPtyPortTest::TearDown() {
    pty.WaitRequests(); // lets the background sender finish
    PortTableTest::TearDown();
}

void OpenPtyPortTest::WaitUntilPending() {
    pollfd p{pty.slaveFd(), POLLIN, 0};
    // Polling consumes nothing, so the bytes stay for the read under test. A failed assertion
    // leaves only this helper, not the calling test.
    ASSERT_EQ(::poll(&p, 1, 2000), 1);
}

// The thread uses both vectors, so thread_ must stay the last member declared.
TimedSender::TimedSender(int fd, std::vector<std::uint8_t> bytes, int delayMs, int gapMs)
    : bytes_(std::move(bytes)), thread_([this, fd, delayMs, gapMs] {
          std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
          // Five bytes with gap 0 go out as one write of five; an empty vector never enters the
          // loop.
          const std::size_t chunk = gapMs > 0 ? 1 : bytes_.size();
          for (std::size_t i = 0; i < bytes_.size(); i += chunk) {
              if (i > 0)
                  std::this_thread::sleep_for(std::chrono::milliseconds(gapMs));
              // Taken before the write, so the stamp is never later than the byte's arrival.
              writeTimes_.push_back(std::chrono::steady_clock::now());
              if (::write(fd, bytes_.data() + i, chunk) != static_cast<ssize_t>(chunk))
                  return;
          }
      }) {}

std::chrono::steady_clock::time_point TimedSender::Join() {
    if (thread_.joinable())
        thread_.join();
    return writeTimes_.empty() ? std::chrono::steady_clock::time_point{} : writeTimes_.back();
}

} // namespace vexlor::test
