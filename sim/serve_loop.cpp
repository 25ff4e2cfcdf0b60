/*
 * Runs the simulator's main loop: waits for standard input or the line, applies commands, feeds
 * received bytes to the framer, ticks the drives and answers the frames that have ended. Ticking
 * comes before the frames, so requests meet a motion model that is up to date. Each frame is fully
 * answered before the next is cut, so a late or slowly paced reply holds up commands and later
 * requests too.
 */
#include "sim/serve_loop.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace vexlor::sim {
namespace {

constexpr std::size_t kMaxCommandLine = 4096;

void Acknowledge(const std::string &text) {
    std::fputs((text + "\n").c_str(), stdout);
    // Through a pipe stdout is fully buffered, so without the flush a script waiting for the
    // acknowledgement would hang.
    std::fflush(stdout);
}

// Turns standard input into commands. A line may arrive over several reads, so the unfinished tail
// stays in pending_ until its newline comes.
class CommandInput {
  public:
    CommandInput(DriveLine &drives, FrameLog &log) : drives_(drives), log_(log) {}

    bool open() const { return open_; }

    // Reads what standard input has; runs every complete line.
    void ReadAvailable() {
        char chunk[1024];
        const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            return;
        if (n <= 0) {
            open_ = false; // end of input (or an error): the simulator goes on without it
            return;
        }
        pending_.append(chunk, static_cast<std::size_t>(n));
        for (std::size_t eol; (eol = pending_.find('\n')) != std::string::npos;) {
            Run(pending_.substr(0, eol));
            pending_.erase(0, eol + 1);
        }
        // Complete lines are gone by now, so this measures one unfinished line and bounds the
        // memory when a newline never comes.
        if (pending_.size() > kMaxCommandLine) {
            pending_.clear();
            Acknowledge("error line too long");
        }
    }

  private:
    void Run(const std::string &line) {
        const auto start = line.find_first_not_of(" \t\r");
        // Blank lines and comments get no acknowledgement, so a sender must not wait for one.
        if (start == std::string::npos || line[start] == '#')
            return;
        std::string error;
        const auto command = ParseFaultCommand(line, error);
        const std::string ack = command ? drives_.Apply(*command, Clock::now()) : "error " + error;
        log_.Line("cmd", line + "  (" + ack + ")");
        Acknowledge(ack);
    }

    DriveLine &drives_;
    FrameLog &log_;
    std::string pending_;
    bool open_ = true;
};

int PollTimeoutMs(const FrameCutter &framer, Clock::time_point now) {
    const auto wait = framer.UntilSilence(now);
    if (!wait)
        return 100; // a tick now and then keeps the motion model current
    // Rounded up so that poll does not wake just before the gap is over: 1.75 ms waits 2 ms. The
    // minimum of 1 keeps a zero wait from spinning.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(*wait).count();
    return static_cast<int>(ms < 1 ? 1 : ms);
}

void Answer(ServedLine &line, DriveLine &drives, FrameLog &log, FrameCutter &framer,
            const RequestFrame &frame, const ServeOptions &options, const volatile std::sig_atomic_t &stop) {
    const Clock::time_point now = Clock::now();
    const Exchange ex = drives.Handle(frame, now);
    log.Frame("rx", frame.bytes, ex.note);
    // Done before the check for an empty reply, because a dropped frame needs the resync too.
    if (ex.resync)
        framer.DiscardUntilSilence(now);
    if (ex.reply.empty())
        return;
    // The delay counts from before the drive handled the request, so handling time is part of it.
    // If the wait fails, the reply is neither sent nor logged.
    if (ex.lateMs > 0 && !WaitUntil(now + std::chrono::milliseconds(ex.lateMs), stop))
        return;
    line.Write(ex.reply, options.byteTime, stop);
    log.Frame("tx", ex.reply);
}

} // namespace

void Serve(ServedLine &line, FrameCutter &framer, DriveLine &drives, FrameLog &log,
           const ServeOptions &options, const volatile std::sig_atomic_t &stop) {
    CommandInput input(drives, log);
    std::uint8_t buffer[512];
    while (!stop) {
        // poll skips a negative descriptor; a closed standard input would otherwise report end of
        // file on every pass and keep the loop spinning.
        pollfd fds[2] = {{input.open() ? STDIN_FILENO : -1, POLLIN, 0}, {line.PollFd(), POLLIN, 0}};
        const int rc = ::poll(fds, 2, PollTimeoutMs(framer, Clock::now()));
        if (rc < 0 && errno != EINTR)
            break;
        // Commands first: a fault line acknowledged before a request went out applies to it.
        if (rc > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)))
            input.ReadAvailable();
        if (rc > 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) {
            const std::size_t n = line.Read(buffer, sizeof buffer);
            if (line.TakePeerChange())
                framer.Reset(); // nothing of an earlier client counts
            // The reset comes before this push, so the bytes just read remain as the start of the
            // new client's stream. When n is 0, RequestFramer leaves its silence clock alone.
            framer.Push(buffer, n, Clock::now());
        }
        drives.Tick(Clock::now());
        // Runs after a timeout as well, since silence alone can end a frame. One read may hold
        // several frames, hence the loop.
        while (!stop) {
            const auto frame = framer.Next(Clock::now());
            if (!frame)
                break;
            Answer(line, drives, log, framer, *frame, options, stop);
        }
    }
}

} // namespace vexlor::sim
