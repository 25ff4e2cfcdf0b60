#pragma once
// Several drives on one line at once. Each drive runs its own procedure (the backup read, the save, a
// read) in its own thread and holds the line only while it talks to its drive; while it waits out a
// pause between two of its own steps, the line serves the next drive that is ready. Turns go first
// come, first served, so every ready drive gets the line soon.
//
// What each drive keeps is its procedure's: the order of its steps, its attempts, its messages (its
// own reporter) and its own address (its own target). The pauses it asks for are taken in full, and
// the wait for its turn comes on top, so two of its own steps are never closer than its procedure
// says. A drive whose procedure fails or ends early leaves the line to the others.
//
//   LineTurns turns;                             // one per line
//   RunInterleaved(drives.size(), pause, [&](std::size_t i, Sleeper &sleeper) {
//       SaveParameters(targets[i], forms[i], reporters[i], sleeper, drain);   // holds the line but
//   });                                                                         // while it pauses

#include "drive/operator_reporter.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>

namespace vexlor {

// The line's turns: a first-come, first-served lock.
class LineTurns {
  public:
    // Blocks until the calling drive has the line.
    void Take() { Wait(Reserve()); }
    // A place in the queue now, for a drive that will wait for it later (so drives started together
    // take their first turns in the order they were reserved).
    std::uint64_t Reserve();
    // Blocks until the reserved place has the line.
    void Wait(std::uint64_t ticket);
    // Gives the line to the drive that has waited longest.
    void Give();

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t next_ = 0;    // the ticket of the next drive that asks
    std::uint64_t serving_ = 0; // the ticket that has the line
};

// One drive's hold on the line, from its construction (which waits for the turn) to its end.
class LineTurn {
  public:
    explicit LineTurn(LineTurns &turns) : turns_(turns) { Take(); }
    // Waits for a place reserved before (LineTurns::Reserve).
    LineTurn(LineTurns &turns, std::uint64_t reserved) : turns_(turns) {
        turns_.Wait(reserved);
        held_ = true;
    }
    ~LineTurn() { Give(); }
    LineTurn(const LineTurn &) = delete;
    LineTurn &operator=(const LineTurn &) = delete;

    void Take();
    void Give(); // nothing when the line is not held

  private:
    LineTurns &turns_;
    bool held_ = false;
};

// The sleeper of a drive on a shared line: gives the line up for the pause (taken with pause, e.g. a
// RealSleeper or one that stops at a signal), then waits for its next turn. When pause throws, the
// line stays given up.
class TurnTakingSleeper : public Sleeper {
  public:
    TurnTakingSleeper(LineTurn &turn, Sleeper &pause) : turn_(turn), pause_(pause) {}
    void SleepMs(int ms) override;

  private:
    LineTurn &turn_;
    Sleeper &pause_;
};

// Runs procedure(i, sleeper) for every i below count, each in its own thread, interleaved on one line:
// a procedure holds the line except while it sleeps with the sleeper it is given; the first turns go
// in the order of i. pause is shared by
// the threads (it must take calls from several at once). Returns when every procedure has ended; a
// procedure that throws ends alone, and the first such exception is thrown again at the end.
void RunInterleaved(std::size_t count, Sleeper &pause,
                    const std::function<void(std::size_t index, Sleeper &sleeper)> &procedure);

} // namespace vexlor
