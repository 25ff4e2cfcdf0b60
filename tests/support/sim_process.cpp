/*
 * Runs the simulator as a child process with its standard input and output on pipes and its
 * standard error in a temporary file. The constructor forks and waits for the first output line,
 * which becomes the device path. After that, Command writes a line and takes the next output line
 * as the answer; both read through ReadLine and its buffer of unread text. Stop ends and reaps the
 * child and closes the pipes, while the error file stays open until the destructor so that its
 * text can still be read.
 */
#include "tests/support/sim_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace vexlor::test {
namespace {

using Clock = std::chrono::steady_clock;

int MsLeft(Clock::time_point deadline) {
    // The cast drops fractions, so 0.9 ms left counts as 0 and ends the wait.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits for the child to end, without busy waiting where the kernel offers a process descriptor.
bool WaitForExit(pid_t pid, int timeoutMs, int &status) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    for (;;) {
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        // ECHILD means there is no such child left to reap; status then keeps the caller's value,
        // which is -1 from Stop.
        if (r == pid || (r < 0 && errno == ECHILD)) {
            if (pidfd >= 0)
                ::close(pidfd);
            return true;
        }
        const int left = MsLeft(deadline);
        if (left == 0)
            break;
        if (pidfd >= 0) {
            pollfd p{pidfd, POLLIN, 0};
            ::poll(&p, 1, left);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(left < 10 ? left : 10));
        }
    }
    if (pidfd >= 0)
        ::close(pidfd);
    return false;
}

} // namespace

std::string SimProcess::ExecutablePath() {
    if (const char *env = std::getenv("VEXLOR_SIM"); env && *env)
        return env;
    return std::string(VEXLOR_BUILD_DIR) + "/sim/vexlor-sim";
}

SimProcess::SimProcess(const std::vector<std::string> &args, int startTimeoutMs) {
    int in[2], out[2];
    char errTemplate[] = "/tmp/vexlor-sim-stderr-XXXXXX";
    stderrFile_ = ::mkostemp(errTemplate, O_CLOEXEC);
    if (stderrFile_ < 0 || ::pipe2(in, O_CLOEXEC) != 0)
        throw std::runtime_error("SimProcess: no pipe or temporary file");
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        throw std::runtime_error("SimProcess: no pipe");
    }
    ::unlink(errTemplate);
    const std::string exe = ExecutablePath();
    std::vector<std::string> argvText{exe};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char *> argv;
    // Take the pointers only once argvText is complete: a later insertion could move the strings
    // and leave argv dangling.
    for (std::string &a : argvText)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t parent = ::getpid();
    // Built before the fork: the child of a threaded process may only make async-signal-safe calls.
    const std::string execFailed = "SimProcess: cannot run " + exe + "\n";
    // A write to the standard input of a simulator that has ended must fail, not end the test.
    std::signal(SIGPIPE, SIG_IGN);

    pid_ = ::fork();
    if (pid_ == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died before prctl took effect, its death signal would never come; a
        // changed parent ID reveals that case.
        if (::getppid() != parent)
            ::_exit(127);
        ::dup2(in[0], STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(stderrFile_, STDERR_FILENO);
        ::execv(exe.c_str(), argv.data());
        (void)!::write(STDERR_FILENO, execFailed.data(), execFailed.size());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    // The child's ends are closed here by now: with out[1] still open, ReadLine would see no end
    // of file when the simulator ends.
    stdin_ = in[1];
    stdout_ = out[0];
    if (pid_ < 0) {
        ::close(in[1]);
        ::close(out[0]);
        throw std::runtime_error("SimProcess: fork failed");
    }
    devicePath_ = ReadLine(startTimeoutMs);
    if (devicePath_.empty()) {
        // The destructor does not run when a constructor throws, so the child is stopped here;
        // waiting for its end also completes the error text used below.
        Stop();
        throw std::runtime_error("vexlor-sim did not start (" + exe + "): " + stderrText());
    }
}

SimProcess::~SimProcess() {
    Stop();
    if (stderrFile_ >= 0)
        ::close(stderrFile_);
}

std::string SimProcess::ReadLine(int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Buffered text comes first, even when no time is left. One read may bring more than a
        // line: from "ok 1\nok" this returns "ok 1" and keeps "ok" for the next call.
        if (const auto eol = stdoutPending_.find('\n'); eol != std::string::npos) {
            std::string line = stdoutPending_.substr(0, eol);
            stdoutPending_.erase(0, eol + 1);
            return line;
        }
        if (stdout_ < 0)
            return {};
        pollfd p{stdout_, POLLIN, 0};
        const int rc = ::poll(&p, 1, MsLeft(deadline));
        if (rc < 0 && errno == EINTR)
            continue;
        if (rc <= 0)
            return {}; // time-out
        char chunk[512];
        const ssize_t n = ::read(stdout_, chunk, sizeof chunk);
        if (n <= 0)
            return {}; // the simulator has ended
        stdoutPending_.append(chunk, static_cast<std::size_t>(n));
    }
}

std::string SimProcess::Command(const std::string &line, int timeoutMs) {
    if (stdin_ < 0)
        return {};
    const std::string text = line + "\n";
    if (::write(stdin_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        return {};
    return ReadLine(timeoutMs);
}

void SimProcess::CloseInput() {
    if (stdin_ >= 0) {
        ::close(stdin_);
        stdin_ = -1;
    }
}

int SimProcess::Stop(int timeoutMs) {
    // This also keeps kill from getting -1, which would signal every process the user may signal.
    if (pid_ <= 0)
        return exitStatus_;
    int status = -1;
    ::kill(pid_, SIGTERM);
    if (!WaitForExit(pid_, timeoutMs, status)) {
        ::kill(pid_, SIGKILL);
        WaitForExit(pid_, 5000, status);
    }
    pid_ = -1;
    exitStatus_ = status;
    for (int *fd : {&stdin_, &stdout_})
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    return exitStatus_;
}

std::string SimProcess::stderrText() const {
    std::string text;
    if (stderrFile_ < 0)
        return text;
    char chunk[4096];
    for (off_t at = 0;;) {
        // The child writes through the same open file description, so a plain read would move the
        // offset it writes at; pread leaves that alone.
        const ssize_t n = ::pread(stderrFile_, chunk, sizeof chunk, at);
        if (n <= 0)
            break;
        text.append(chunk, static_cast<std::size_t>(n));
        at += n;
    }
    return text;
}

long SimCounter(const std::string &text, const std::string &name) {
    long value = -1;
    const std::string key = name + "=";
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
        // The name must start a word: for "rx" in "rx=3 maxrx=9", the match inside "maxrx="
        // follows an 'a' and is skipped, so the result is 3.
        if (at > 0 && text[at - 1] != ' ' && text[at - 1] != '\n')
            continue;
        value = std::strtol(text.c_str() + at + key.size(), nullptr, 10);
    }
    return value;
}

} // namespace vexlor::test
