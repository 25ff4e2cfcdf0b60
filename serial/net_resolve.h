#pragma once
// Name look-up with a deadline, shared by both platforms' socket files: the system's resolver blocks
// for as long as it likes, so it runs on a helper thread, and a look-up still running at the deadline
// is abandoned (the thread ends on its own and drops its result).

#include "serial/net_socket.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace vexlor::net {

// Runs lookUp() (returning a Result) on a helper thread; returns its result, or nothing when deadline
// passed first.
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

// The reason text of a connect that ran out of time.
std::string TimedOutText(Clock::duration allowed);

} // namespace vexlor::net
