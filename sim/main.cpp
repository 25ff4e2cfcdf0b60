// vexlor-sim: the drive simulator. A Modbus RTU slave (built on libmodbus) on a pseudo-terminal that
// answers as the closed-loop stepper drive, or as several of them on one line: configuration, command
// and status registers, a motion model, a flash file per drive, optional line pacing and fault
// injection. See sim/README.md.

#include "sim/command_line.h"
#include "sim/drive_line.h"
#include "sim/frame_log.h"
#include "sim/mbap_framer.h"
#include "sim/port_link.h"
#include "sim/pty_line.h"
#include "sim/serve_loop.h"
#include "sim/state_file.h"
#include "sim/tcp_server_line.h"

#include "common/version.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

volatile std::sig_atomic_t gStop = 0;

void OnSignal(int) {
    gStop = 1;
}

void InstallSignals() {
    struct sigaction sa {};
    sa.sa_handler = OnSignal; // no SA_RESTART: poll and sleeps return at once
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

// The configuration a drive starts with: its flash file, or the factory defaults.
void LoadConfig(const std::string &path, std::uint16_t config[vexlor::sim::kConfigCount]) {
    using namespace vexlor::sim;
    FactoryDefaults(config);
    if (path.empty())
        return;
    std::string why;
    if (LoadStateFile(path, config, why) == StateLoad::Corrupt)
        std::fprintf(stderr, "vexlor-sim: warning: %s is corrupt (%s); using the factory defaults\n",
                     path.c_str(), why.c_str());
}

// Puts the drives on the line: one per --slave address, each with its own flash file, or one at the
// address its flash file holds. Returns the line's rate: --baud, else the first drive's stored rate.
int AddDrives(const vexlor::sim::SimOptions &o, vexlor::sim::DriveLine &line) {
    using namespace vexlor::sim;
    const bool several = o.slaves.size() > 1;
    const std::vector<int> slaves = o.slaves.empty() ? std::vector<int>{0} : o.slaves;
    int baud = o.baud;
    for (std::size_t i = 0; i < slaves.size(); ++i) {
        DriveOptions drive;
        drive.statePath = o.state.empty() ? std::string() : StatePathFor(o.state, slaves[i], several);
        drive.axis.zeroSwitch = o.zeroSwitch;
        drive.axis.travel = o.travel;
        std::uint16_t config[kConfigCount];
        LoadConfig(drive.statePath, config);
        std::uint16_t &addressReg = config[kRegAddress - kConfigFirst];
        std::uint16_t &baudReg = config[kRegBaud - kConfigFirst];
        if (slaves[i] != 0) {
            drive.slave = slaves[i];
            addressReg = static_cast<std::uint16_t>(slaves[i]);
        } else if (const int stored = addressReg & 0xFF; stored >= 1 && stored <= 247) {
            drive.slave = stored;
        } else {
            std::fprintf(stderr,
                         "vexlor-sim: warning: stored address %d is not a slave address; answering at 1\n",
                         stored);
            drive.slave = 1;
        }
        if (o.baudGiven && o.baud <= 0xFFFF)
            baudReg = static_cast<std::uint16_t>(o.baud);
        else if (!o.baudGiven && i == 0 && baudReg != 0)
            baud = baudReg;
        line.Add(drive, config, Clock::now());
    }
    return baud;
}

int Run(const vexlor::sim::SimOptions &o) {
    using namespace vexlor::sim;
    DriveLine drives(o.mbtcp.empty() ? Framing::Rtu : Framing::Tcp, o.seed);
    const int baud = AddDrives(o, drives);
    for (const std::string &spec : o.faults) {
        std::string error;
        const auto cmd = ParseFaultCommand(spec, error);
        const std::string ack = cmd ? drives.Apply(*cmd, Clock::now()) : "error " + error;
        if (ack.rfind("ok", 0) != 0) {
            std::fprintf(stderr, "vexlor-sim: --fault '%s': %s\n", spec.c_str(), ack.substr(6).c_str());
            return 2;
        }
    }
    FrameLog log;
    if (!o.log.empty() && !log.Open(o.log)) {
        std::fprintf(stderr, "vexlor-sim: cannot write the log %s: %s\n", o.log.c_str(),
                     std::strerror(errno));
        return 1;
    }

    std::unique_ptr<ServedLine> line;
    PortLink link;
    std::string published;
    if (const std::string &listen = o.tcp.empty() ? o.mbtcp : o.tcp; !listen.empty()) {
        std::string address;
        int port = 0;
        SplitListenAddress(listen, address, port); // checked with the options
        auto server = std::make_unique<TcpServerLine>(address, port);
        published = server->boundText();
        line = std::move(server);
    } else {
        auto pty = std::make_unique<PtyLine>(baud);
        published = pty->devicePath();
        line = std::move(pty);
        std::string why;
        const std::string linkPath = o.com > 0 ? PortFolder() + "/COM" + std::to_string(o.com) : o.link;
        if (!linkPath.empty()) {
            const PortLink::Result r = link.Publish(linkPath, published, o.com > 0, o.replace, why);
            if (r != PortLink::Result::kPublished) {
                std::fprintf(stderr, "vexlor-sim: cannot publish %s: %s\n",
                             o.com > 0 ? ("COM" + std::to_string(o.com)).c_str() : "the link", why.c_str());
                return r == PortLink::Result::kLive ? 2 : 1;
            }
        }
    }
    std::printf("%s\n", published.c_str());
    std::fflush(stdout);

    ServeOptions serve;
    // 10 bits per byte (start, 8 data, stop); frames end after 3.5 byte times of silence, but never
    // less than 20 ms, since a pseudo-terminal hands bytes over at the scheduler's pace.
    const auto byteTime =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(10.0 / baud));
    if (o.pace)
        serve.byteTime = byteTime;
    serve.gap = std::max<Clock::duration>(byteTime * 7 / 2, std::chrono::milliseconds(20));
    RequestFramer rtuFramer(serve.gap);
    MbapFramer mbapFramer;
    FrameCutter &framer = o.mbtcp.empty() ? static_cast<FrameCutter &>(rtuFramer) : mbapFramer;
    Serve(*line, framer, drives, log, serve, gStop);

    link.Remove();
    std::fprintf(stderr, "vexlor-sim: %s\nvexlor-sim: injected %s\n", drives.CountersText().c_str(),
                 drives.faults().CountsText().c_str());
    if (drives.size() > 1)
        for (const std::string &text : drives.PerDriveTexts())
            std::fprintf(stderr, "vexlor-sim: %s\n", text.c_str());
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    using vexlor::sim::CommandLine;
    const CommandLine command =
        vexlor::sim::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (command.action) {
    case CommandLine::Action::Help:
        std::fputs(vexlor::sim::HelpText().c_str(), stdout);
        return 0;
    case CommandLine::Action::Version:
        std::printf("vexlor-sim %s\n", vexlor::kVersionText);
        return 0;
    case CommandLine::Action::Usage:
        std::fprintf(stderr, "vexlor-sim: %s\n", command.error.c_str());
        return 2;
    case CommandLine::Action::Run:
        break;
    }
    InstallSignals();
    try {
        return Run(command.options);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "vexlor-sim: %s\n", e.what());
        return 1;
    }
}
