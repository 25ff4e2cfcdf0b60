/*
 * Opens a pseudo-terminal pair and drives its master side as the far end of a serial line.
 * Immediate sends run in the caller; paced, delayed and scripted ones run on threads kept in
 * threads_, which WaitRequests and the destructor join. The scripted answerer reads through
 * Receive, so a test should not call Receive itself while a script runs, or the two would split
 * the bytes.
 */
#include "tests/support/pty_pair.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <stdexcept>

namespace vexlor::test {
namespace {

void SleepMs(int ms) {
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void WriteAll(int fd, const Bytes &bytes, int gapMs) {
    for (std::size_t i = 0; i < bytes.size();) {
        // With a gap each write carries one byte, and no pause follows the last one.
        const std::size_t chunk = gapMs > 0 ? 1 : bytes.size() - i;
        const ssize_t n = ::write(fd, bytes.data() + i, chunk);
        if (n <= 0)
            return;
        i += static_cast<std::size_t>(n);
        if (gapMs > 0 && i < bytes.size())
            SleepMs(gapMs);
    }
}

} // namespace

PtyPair::PtyPair() {
    int slave = -1;
    if (::openpty(&master_, &slave, nullptr, nullptr, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    // Programs a test starts (vexlorctl, the simulator) must not hold our ends: a hang-up would not be one.
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave, F_SETFD, FD_CLOEXEC);
    // Raw mode stops the terminal layer from echoing, translating or line-buffering bytes, which
    // would corrupt binary frames.
    termios raw{};
    ::tcgetattr(slave, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(slave, TCSANOW, &raw);
    slavePath_ = ::ttyname(slave);
    slaveKeep_ = slave;
}

PtyPair::~PtyPair() {
    HangUp();
    StopThreads();
    if (slaveKeep_ >= 0)
        ::close(slaveKeep_);
}

void PtyPair::StopThreads() {
    for (auto &t : threads_)
        if (t.joinable())
            t.join();
    threads_.clear();
}

void PtyPair::Send(const Bytes &bytes, int gapMs) {
    if (gapMs <= 0) {
        WriteAll(master_, bytes, 0);
        return;
    }
    threads_.emplace_back([fd = master_, bytes, gapMs] { WriteAll(fd, bytes, gapMs); });
}

void PtyPair::SendAfter(const Bytes &bytes, int delayMs, int gapMs) {
    threads_.emplace_back([fd = master_, bytes, delayMs, gapMs] {
        SleepMs(delayMs);
        WriteAll(fd, bytes, gapMs);
    });
}

Bytes PtyPair::Receive(int maxBytes, int quietMs, int totalMs) {
    Bytes out;
    const auto start = std::chrono::steady_clock::now();
    while (static_cast<int>(out.size()) < maxBytes) {
        const int left = totalMs - static_cast<int>(MillisSince(start));
        if (left <= 0)
            break;
        pollfd p{master_, POLLIN, 0};
        // The first byte may take all the time left; after it, a short silence ends the message.
        // With the defaults that is up to 1000 ms, then 20 ms.
        const int wait = out.empty() ? left : std::min(left, quietMs);
        if (::poll(&p, 1, wait) <= 0 || !(p.revents & POLLIN))
            break;
        std::uint8_t buf[512];
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n <= 0)
            break;
        out.insert(out.end(), buf, buf + n);
    }
    return out;
}

void PtyPair::AnswerRequests(std::vector<ScriptedReply> replies) {
    threads_.emplace_back([this, replies = std::move(replies)] {
        for (const ScriptedReply &reply : replies) {
            Bytes request = Receive(512, 15, 8000);
            // No request within 8 seconds ends the script, and the remaining replies are not sent.
            if (request.empty())
                return;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                requests_.push_back(request);
            }
            SleepMs(reply.delayMs);
            WriteAll(master_, reply.echo ? request : reply.bytes, reply.gapMs);
        }
    });
}

std::vector<Bytes> PtyPair::WaitRequests(int) {
    // Joining first means the script has ended, so the list is complete when it is copied.
    StopThreads();
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

void PtyPair::HangUp() {
    if (master_ >= 0) {
        ::close(master_);
        // The reset makes a second call, such as the destructor's after a test's own, do nothing.
        master_ = -1;
    }
}

} // namespace vexlor::test
