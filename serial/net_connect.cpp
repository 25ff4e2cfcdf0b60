// ConnectTcp on every platform: the name look-up within the deadline, then each address in turn, with
// the system calls of namespace platform (serial/net_socket.h).
#include "serial/net_socket.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace vexlor::net {
namespace {

// Runs lookUp() (returning a Result) on a helper thread; returns its result, or nothing when deadline
// passed first. The system's resolver blocks for as long as it likes, so a look-up still running at the
// deadline is abandoned (the thread ends on its own and drops its result).
template <typename Result, typename LookUp>
std::optional<Result> LookUpBefore(Clock::time_point deadline, LookUp lookUp) {
    struct Shared {
        std::mutex mutex;
        std::condition_variable done;
        std::optional<Result> result;
    };
    auto shared = std::make_shared<Shared>();
    std::thread([shared, lookUp = std::move(lookUp)]() mutable {
        Result result = lookUp();
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->result = std::move(result);
        shared->done.notify_all();
    }).detach();
    std::unique_lock<std::mutex> lock(shared->mutex);
    shared->done.wait_until(lock, deadline, [&] { return shared->result.has_value(); });
    return std::move(shared->result);
}

std::string TimedOutText(Clock::duration allowed) {
    return "timed out after " +
           std::to_string(std::chrono::round<std::chrono::milliseconds>(allowed).count()) + " ms";
}

const char *ProblemText(platform::LookUpProblem problem) {
    switch (problem) {
    case platform::LookUpProblem::kHostNotFound:
        return "host not found";
    case platform::LookUpProblem::kNoAddress:
        return "the name has no address";
    case platform::LookUpProblem::kTryAgain:
        return "the name server did not answer; try again";
    case platform::LookUpProblem::kResolverFailed:
        return "the name server failed";
    case platform::LookUpProblem::kNone:
    case platform::LookUpProblem::kOther:
        break;
    }
    return nullptr;
}

} // namespace

std::string LookUpFailureText(const std::string &host, const platform::LookUpResult &result) {
    const char *text = ProblemText(result.problem);
    const std::string why = text ? text : result.systemText;
    return "unknown host " + host + (why.empty() ? "" : " (" + why + ")");
}

ConnectOutcome ConnectTcp(const std::string &host, int port, Clock::time_point deadline) {
    const auto allowed = deadline - Clock::now();
    ConnectOutcome outcome;
    outcome.reason = platform::StartSockets();
    if (!outcome.reason.empty())
        return outcome;
    std::optional<platform::LookUpResult> found;
    if (platform::IsNumericHost(host))
        found = platform::LookUp(host, port);
    else
        found = LookUpBefore<platform::LookUpResult>(deadline,
                                                     [host, port] { return platform::LookUp(host, port); });
    if (!found) {
        outcome.reason = "name look-up of " + host + " " + TimedOutText(allowed);
        return outcome;
    }
    if (found->addresses.empty()) {
        outcome.reason = LookUpFailureText(host, *found);
        return outcome;
    }
    for (const platform::Address &address : found->addresses) {
        const platform::Attempt attempt = platform::ConnectAddress(address, deadline);
        if (!attempt.opened) {
            outcome.reason = attempt.reason;
            continue;
        }
        if (attempt.socket != kNoSocket) {
            outcome.socket = attempt.socket;
            outcome.reason.clear();
            return outcome;
        }
        outcome.reason = attempt.reason == "timed out" ? TimedOutText(allowed) : attempt.reason;
        if (Clock::now() >= deadline)
            break;
    }
    return outcome;
}

} // namespace vexlor::net
