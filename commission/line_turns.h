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
//   RunInterleaved(drives.size(), [&](std::size_t i, LinePauses &pauses) {
//       RealSleeper own;
//       LinePauseSleeper sleeper(&pauses, own);
//       SaveParameters(targets[i], forms[i], reporters[i], sleeper, drain);   // holds the line but
//   });                                                                         // while it pauses
//
// InterleavedDrives is the LineScheduler (commission/drive_run.h) that runs a line's drives this way.

#include "commission/drive_run.h"
#include "drive/operator_reporter.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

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

// How a drive's pauses share its line.
class LinePauses {
  public:
    virtual ~LinePauses() = default;
    // Waits out ms with own, the drive's own sleeper (which may stop at a signal by throwing).
    virtual void Pause(Sleeper &own, int ms) = 0;
};

// A drive's sleeper for its procedure: each pause goes through the line's pauses (none: own alone).
class LinePauseSleeper : public Sleeper {
  public:
    LinePauseSleeper(LinePauses *pauses, Sleeper &own) : pauses_(pauses), own_(own) {}
    void SleepMs(int ms) override;

  private:
    LinePauses *pauses_;
    Sleeper &own_;
};

// Runs procedure(i, pauses) for every i below count, each in its own thread, interleaved on one line:
// a procedure holds the line except while it pauses through pauses, which gives the line up for the
// pause and waits for the next turn after it (when own throws, the line stays given up). The first
// turns go in the order of i. Returns when every procedure has ended; a procedure that throws ends
// alone, and the first such exception is thrown again at the end.
void RunInterleaved(std::size_t count,
                    const std::function<void(std::size_t index, LinePauses &pauses)> &procedure);

// The drives of a line interleaved: LineWork::RunDrive(slave, pauses) for each slave, in threads of their
// own (see RunInterleaved).
class InterleavedDrives : public LineScheduler {
  public:
    void RunDrives(LineWork &line, const std::vector<std::uint8_t> &slaves) override;
};

} // namespace vexlor
