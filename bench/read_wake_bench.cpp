// Wake-ups and CPU of the status poll's read when the reply comes one byte at a time, as on a real
// line: function 03 of the 8 status registers (a 21-byte reply) against `vexlor-sim --pace` at the
// given rate, on the tool's end of the pseudo-terminal set up as the backend sets up a line. The rest
// of the reply awaited in one go against a wake-up per byte, exchanges taking turns; medians.
//
//   vexlor_bench_read_wake [exchanges] [baud]      (default 100 of each, 9600 bit/s)
#include "bench/bench_support.h"
#include "common/modbus_crc16.h"
#include "serial/posix_line_io.h"
#include "tests/support/sim_process.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

namespace {

using vexlor::bench::Clock;
using vexlor::posix::RestWait;

// CPU time of the calling thread so far (the scheduler's own count, not sampled at ticks).
double ThreadCpuMicros() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

speed_t SpeedCode(int baud) {
    switch (baud) {
    case 1200:
        return B1200;
    case 19200:
        return B19200;
    case 115200:
        return B115200;
    default:
        return B9600;
    }
}

// Raw 8-N-1, read minimum 1, non-blocking: the line as the backend opens it.
int OpenRawLine(const std::string &path, int baud) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    termios line{};
    if (fd < 0 || ::tcgetattr(fd, &line) != 0)
        return -1;
    ::cfmakeraw(&line);
    line.c_cflag |= CS8 | CLOCAL | CREAD;
    line.c_cc[VMIN] = 1;
    line.c_cc[VTIME] = 0;
    ::cfsetspeed(&line, SpeedCode(baud));
    return ::tcsetattr(fd, TCSANOW, &line) == 0 ? fd : -1;
}

struct Samples {
    std::vector<double> cpuMicros, wallMs, wakeUps, sleeps;
    long failed = 0;
};

void Exchange(int fd, RestWait wait, Samples &into) {
    std::vector<std::uint8_t> request{0x01, 0x03, 0x03, 0xE8, 0x00, 0x08}; // 1000..1007 of slave 1
    const std::uint16_t crc = vexlor::ModbusCrc16(request.data(), static_cast<std::int32_t>(request.size()));
    request.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    request.push_back(static_cast<std::uint8_t>(crc >> 8));
    std::uint8_t reply[21];
    vexlor::posix::ReadWaitTally tally;
    // The simulator takes a request as ended after 20 ms of silence; a pause keeps the rounds apart.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    vexlor::posix::WriteAllBytes(fd, request.data(), static_cast<int>(request.size()));
    const auto start = Clock::now();
    const double cpuStart = ThreadCpuMicros();
    const int got =
        vexlor::posix::ReadWithinLimit(fd, reply, 21, vexlor::posix::ReadTotalLimit(21, 2000), wait, &tally);
    into.cpuMicros.push_back(ThreadCpuMicros() - cpuStart);
    into.wallMs.push_back(vexlor::bench::MicrosSince(start) / 1000.0);
    into.wakeUps.push_back(tally.wakeUps);
    into.sleeps.push_back(tally.sleeps);
    if (got != 21)
        ++into.failed;
}

void PrintRow(const char *label, const Samples &s) {
    using vexlor::bench::Median;
    std::printf("  %-22s CPU %7.1f us (p90 %7.1f)  wake-ups %5.1f  of them sleeps %4.1f  read %6.2f ms%s\n",
                label, Median(s.cpuMicros), vexlor::bench::Quantile(s.cpuMicros, 0.9), Median(s.wakeUps),
                Median(s.sleeps), Median(s.wallMs), s.failed ? "  (some replies incomplete)" : "");
}

} // namespace

int main(int argc, char **argv) {
    const int exchanges = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    const int baud = argc > 2 ? std::atoi(argv[2]) : 9600;
    vexlor::test::SimProcess sim({"--pace", "--baud", std::to_string(baud)});
    const int fd = OpenRawLine(sim.devicePath(), baud);
    if (fd < 0) {
        std::fprintf(stderr, "cannot open %s\n", sim.devicePath().c_str());
        return 1;
    }
    Samples inOneGo, eachByte;
    vexlor::bench::TakeTurns(
        exchanges, [&] { Exchange(fd, RestWait::kInOneGo, inOneGo); },
        [&] { Exchange(fd, RestWait::kEachByte, eachByte); });
    ::close(fd);
    std::printf(
        "status poll (21-byte reply) against vexlor-sim --pace at %d bit/s, %d exchanges each, medians\n",
        baud, exchanges);
    PrintRow("rest in one go", inOneGo);
    PrintRow("a wake-up per byte", eachByte);
    const double ratio = vexlor::bench::Median(inOneGo.cpuMicros) / vexlor::bench::Median(eachByte.cpuMicros);
    std::printf("  CPU ratio %.2f, wake-up ratio %.2f (goal: a handful of wake-ups, CPU ratio < 1)\n", ratio,
                vexlor::bench::Median(inOneGo.wakeUps) / vexlor::bench::Median(eachByte.wakeUps));
    return 0;
}
