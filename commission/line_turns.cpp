/*
 * Shares one line between threads by numbered tickets: Reserve hands out the next number, Wait
 * blocks until serving_ reaches it, and Give moves serving_ on by one. Each reserved ticket must
 * be waited for and given exactly once, or later ones never come up. RunInterleaved runs one
 * thread per index, and TurnPauses passes the line on around each sleep.
 */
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
    // Each waiter needs a different ticket, so waking just one could pick the wrong thread and
    // leave the line idle.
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

namespace {

// The pauses of one drive of RunInterleaved: the line is given up while own sleeps.
class TurnPauses : public LinePauses {
  public:
    explicit TurnPauses(LineTurn &turn) : turn_(turn) {}
    void Pause(Sleeper &own, int ms) override {
        turn_.Give();
        // If this throws, held_ is already false, so ~LineTurn does not advance serving_ a second
        // time.
        own.SleepMs(ms);
        turn_.Take();
    }

  private:
    LineTurn &turn_;
};

} // namespace

void LinePauseSleeper::SleepMs(int ms) {
    if (pauses_)
        pauses_->Pause(own_, ms);
    else
        own_.SleepMs(ms);
}

void RunInterleaved(std::size_t count,
                    const std::function<void(std::size_t index, LinePauses &pauses)> &procedure) {
    LineTurns turns;
    std::vector<std::exception_ptr> failures(count);
    std::vector<std::thread> threads;
    threads.reserve(count);
    // The capture reserves on the calling thread, so index 0 gets ticket 0 whichever thread runs
    // first.
    for (std::size_t i = 0; i < count; ++i)
        threads.emplace_back([&, i, ticket = turns.Reserve()] {
            try {
                LineTurn turn(turns, ticket);
                TurnPauses pauses(turn);
                procedure(i, pauses);
            } catch (...) {
                // Each thread writes its own slot, read after the joins, so no lock is needed.
                failures[i] = std::current_exception();
            }
        });
    for (std::thread &t : threads)
        t.join();
    for (const std::exception_ptr &failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

void InterleavedDrives::RunDrives(LineWork &line, const std::vector<std::uint8_t> &slaves) {
    RunInterleaved(slaves.size(),
                   [&](std::size_t i, LinePauses &pauses) { line.RunDrive(slaves[i], pauses); });
}

} // namespace vexlor
