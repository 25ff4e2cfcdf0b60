#include "commission/line_turns.h"

#include <exception>
#include <thread>
#include <vector>

namespace vexlor {

std::uint64_t LineTurns::Reserve() {
    std::lock_guard<std::mutex> lock(mutex_);
    return next_++;
}

void LineTurns::Wait(std::uint64_t ticket) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return serving_ == ticket; });
}

void LineTurns::Give() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++serving_;
    }
    changed_.notify_all();
}

void LineTurn::Take() {
    if (!held_) {
        turns_.Take();
        held_ = true;
    }
}

void LineTurn::Give() {
    if (held_) {
        held_ = false;
        turns_.Give();
    }
}

void TurnTakingSleeper::SleepMs(int ms) {
    turn_.Give();
    pause_.SleepMs(ms);
    turn_.Take();
}

void RunInterleaved(std::size_t count, Sleeper &pause,
                    const std::function<void(std::size_t index, Sleeper &sleeper)> &procedure) {
    LineTurns turns;
    std::vector<std::exception_ptr> failures(count);
    std::vector<std::thread> threads;
    threads.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        threads.emplace_back([&, i, ticket = turns.Reserve()] {
            try {
                LineTurn turn(turns, ticket);
                TurnTakingSleeper sleeper(turn, pause);
                procedure(i, sleeper);
            } catch (...) {
                failures[i] = std::current_exception();
            }
        });
    for (std::thread &t : threads)
        t.join();
    for (const std::exception_ptr &failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

} // namespace vexlor
