// vexlor-sim: the drive simulator. A Modbus RTU slave (built on libmodbus) on a pseudo-terminal that
// answers as the closed-loop stepper drive: configuration, command and status registers, a motion
// model, a flash file, optional line pacing and fault injection. See sim/README.md.

#include "sim/drive.h"
#include "sim/frame_log.h"
#include "sim/mbap_framer.h"
#include "sim/port_link.h"
#include "sim/pty_line.h"
#include "sim/serve_loop.h"
#include "sim/state_file.h"
#include "sim/tcp_server_line.h"

#include "common/version.h"

#include <CLI/CLI.hpp>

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

constexpr const char *kFooter = R"(
Line:  prints the device path (/dev/pts/N) on the first line of standard output, then serves until
       SIGINT or SIGTERM. --com N links it as COMN in the port folder ($VEXLOR_PORTS_DIR, else
       $XDG_CONFIG_HOME/vexlortool/ports, else ~/.config/vexlortool/ports); --link PATH links it at PATH.
       A name that already leads to a live device is refused (exit 2) unless --replace. The link is
       removed at the end, only while it still leads to this simulator. End of standard input does not end the simulator.
       --tcp ADDR:PORT serves RTU frames over TCP instead (a transparent gateway); --mbtcp ADDR:PORT
       serves Modbus TCP, framed and answered by libmodbus's TCP backend. ADDR is a numeric address
       (127.0.0.1 when only PORT is given; [::1]:PORT for IPv6), port 0 takes a free port. The first line
       of standard output is then the bound ADDR:PORT. One client is served at a time; the next one is
       accepted when it has gone. On Modbus TCP the faults act on the MBAP reply: short=N cuts its last
       N bytes (its length field then disagrees), badcrc inverts its last byte, addr=A sets its unit id.

Registers (function 03 reads, 06 and 16 write; anything else gets an exception reply:
  01 for another function, 02 for an address outside these blocks or a write to the status block,
  03 for a bad count):
  1000-1007  status (read only): 1000-1001 position, 1002-1003 target, 1004 run state,
             1005-1006 target rpm (float), 1007 always 0
  2000-2011  commands: 2000:=1 find zero, 2001:=1 stop, 2002-2003 position (signed 32-bit),
             2004-2005 forward by N, 2006-2007 reverse by N, 2010-2011 speed (float rpm).
             A 32-bit command acts when its second register is written.
  3000-3039  configuration;  4002: 0 stores it in the --state file, 251 loads the factory defaults
  32-bit values: high word in the lower register; floats as IEEE 754 bit patterns.

Factory defaults: 3000 address 1, 3001 subdivision 16, 3002 work mode 0, 3003 baud 9600,
  3010 homing max steps 200000, 3014 switch-off steps 3200, 3020 static current 50,
  3025 drop ratio 0.7, 3027 drop rpm 300.0, 3036 homing rpm 60.0, 3038 run rpm 120.0; others 0.
  A stored address or baud rate applies at the next start; --slave / --baud override them (and
  show in 3000 / 3003).

Motion: 200 x subdivision steps per revolution. Find zero runs down at the homing rpm to the zero
  switch (--zero-switch, default -1600 steps from the start point) and sets position 0 there; more than
  the homing max steps gives state 0x10; a switch still active after the switch-off steps gives 0x11.
  Limit switches at +/- --travel give 0x60 (top) and 0x70 (bottom). States: 0x00 idle, 0x01 running,
  0x08 homing. Stop and the motion commands clear an error state.

Faults (--fault SPEC, repeatable, or one SPEC per line on standard input; each line is answered
  on standard output with "ok <counters>" or "error <why>"):
  silent            no reply (the request is still carried out)
  short=N           reply loses its last N bytes
  badcrc            reply with a wrong CRC
  exception=C       exception reply with code C (1..11); the request is not carried out
  late=MS           reply MS ms late (0..60000)
  addr=A            reply from slave address A (correct CRC)
  ...:count=K       only for the next K answered requests;  ...:p=P  with probability P (--seed)
  clear             remove all faults;  state=W  force run-state word W now (e.g. state=0x80 stall)
  stats             print the counters only
  At the end the counters go to standard error:
    vexlor-sim: requests=N answered=N ignored=N rejected=N
    vexlor-sim: injected silent=N short=N badcrc=N exception=N late=N addr=N
)";

struct Options {
    int slave = 1;
    int baud = 9600;
    int com = 0;
    std::string link;
    bool replace = false; // --replace: take a COMn or link name that leads to a live device
    std::string state;
    bool pace = false;
    std::vector<std::string> faults;
    std::string log;
    std::uint64_t seed = 1;
    double zeroSwitch = -1600;
    double travel = 1000000;
    std::string tcp;   // --tcp ADDR:PORT
    std::string mbtcp; // --mbtcp ADDR:PORT
};

// The configuration to start with: the flash file, or the factory defaults.
void LoadConfig(const Options &o, std::uint16_t config[vexlor::sim::kConfigCount]) {
    using namespace vexlor::sim;
    FactoryDefaults(config);
    if (o.state.empty())
        return;
    std::string why;
    if (LoadStateFile(o.state, config, why) == StateLoad::Corrupt)
        std::fprintf(stderr, "vexlor-sim: warning: %s is corrupt (%s); using the factory defaults\n",
                     o.state.c_str(), why.c_str());
}

int Run(Options &o, bool slaveGiven, bool baudGiven) {
    using namespace vexlor::sim;
    std::uint16_t config[kConfigCount];
    LoadConfig(o, config);
    std::uint16_t &addressReg = config[kRegAddress - kConfigFirst];
    std::uint16_t &baudReg = config[kRegBaud - kConfigFirst];
    if (slaveGiven) {
        addressReg = static_cast<std::uint16_t>(o.slave);
    } else if (const int stored = addressReg & 0xFF; stored >= 1 && stored <= 247) {
        o.slave = stored;
    } else {
        std::fprintf(stderr,
                     "vexlor-sim: warning: stored address %d is not a slave address; answering at 1\n",
                     stored);
        o.slave = 1;
    }
    if (baudGiven && o.baud <= 0xFFFF)
        baudReg = static_cast<std::uint16_t>(o.baud);
    else if (!baudGiven && baudReg != 0)
        o.baud = baudReg;

    DriveOptions drive;
    drive.slave = o.slave;
    drive.statePath = o.state;
    drive.axis.zeroSwitch = o.zeroSwitch;
    drive.axis.travel = o.travel;
    drive.seed = o.seed;
    drive.framing = o.mbtcp.empty() ? Framing::Rtu : Framing::Tcp;
    Drive sim(drive, config, Clock::now());
    for (const std::string &spec : o.faults) {
        std::string error;
        const auto cmd = ParseFaultCommand(spec, error);
        if (!cmd) {
            std::fprintf(stderr, "vexlor-sim: --fault %s: %s\n", spec.c_str(), error.c_str());
            return 2;
        }
        sim.Apply(*cmd, Clock::now());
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
        if (!SplitListenAddress(listen, address, port)) {
            std::fprintf(stderr, "vexlor-sim: not ADDR:PORT: %s\n", listen.c_str());
            return 2;
        }
        auto server = std::make_unique<TcpServerLine>(address, port);
        published = server->boundText();
        line = std::move(server);
    } else {
        auto pty = std::make_unique<PtyLine>(o.baud);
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
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(10.0 / o.baud));
    if (o.pace)
        serve.byteTime = byteTime;
    serve.gap = std::max<Clock::duration>(byteTime * 7 / 2, std::chrono::milliseconds(20));
    RequestFramer rtuFramer(serve.gap);
    MbapFramer mbapFramer;
    FrameCutter &framer = o.mbtcp.empty() ? static_cast<FrameCutter &>(rtuFramer) : mbapFramer;
    Serve(*line, framer, sim, log, serve, gStop);

    link.Remove();
    std::fprintf(stderr, "vexlor-sim: %s\nvexlor-sim: injected %s\n", sim.CountersText().c_str(),
                 sim.faults().CountsText().c_str());
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    CLI::App app{"vexlor-sim: the drive simulator, a Modbus RTU slave on a pseudo-terminal"};
    app.footer(kFooter);
    app.set_version_flag("--version", std::string("vexlor-sim ") + vexlor::kVersionText);
    Options o;
    auto *slaveOpt = app.add_option("--slave", o.slave,
                                    "slave address to answer at (1..247); default: the stored "
                                    "address, else 1")
                         ->check(CLI::Range(1, 247))
                         ->option_text("ADDR");
    auto *baudOpt =
        app.add_option("--baud", o.baud, "line rate for --pace, bit/s; default: the stored rate, else 9600")
            ->check(CLI::Range(50, 4000000))
            ->option_text("BAUD");
    auto *comOpt = app.add_option("--com", o.com, "publish the line as COMN in the port folder")
                       ->check(CLI::Range(1, 255))
                       ->option_text("N");
    auto *linkOpt = app.add_option("--link", o.link, "publish the line as a symbolic link at PATH")
                        ->excludes(comOpt)
                        ->option_text("PATH");
    app.add_flag("--replace", o.replace,
                 "take the --com/--link name even when it leads to a device that is there (another "
                 "simulator's); without it the simulator refuses and names the holder");
    auto *tcpOpt =
        app.add_option("--tcp", o.tcp, "serve RTU frames over TCP on ADDR:PORT (default ADDR 127.0.0.1)")
            ->excludes(comOpt)
            ->excludes(linkOpt)
            ->option_text("ADDR:PORT");
    app.add_option("--mbtcp", o.mbtcp, "serve Modbus TCP on ADDR:PORT (default ADDR 127.0.0.1)")
        ->excludes(comOpt)
        ->excludes(linkOpt)
        ->excludes(tcpOpt)
        ->option_text("ADDR:PORT");
    app.add_option("--state", o.state, "flash file: read at start, written by 4002 = 0")->option_text("FILE");
    app.add_flag("--pace", o.pace, "send replies at the line rate's byte time (10 bits per byte)");
    app.add_option("--fault", o.faults, "fault to inject from the start (see below); repeatable")
        ->allow_extra_args(false)
        ->option_text("SPEC");
    app.add_option("--log", o.log, "log every frame received and sent, in hex with time stamps")
        ->option_text("FILE");
    app.add_option("--seed", o.seed, "seed of the fault probabilities (default 1)")->option_text("N");
    app.add_option("--zero-switch", o.zeroSwitch,
                   "zero switch position, steps from the start point (default -1600)")
        ->option_text("STEPS");
    app.add_option("--travel", o.travel, "limit switches at +/- this many steps (default 1000000)")
        ->check(CLI::PositiveNumber)
        ->option_text("STEPS");
    CLI11_PARSE(app, argc, argv);

    InstallSignals();
    try {
        return Run(o, slaveOpt->count() > 0, baudOpt->count() > 0);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "vexlor-sim: %s\n", e.what());
        return 1;
    }
}
