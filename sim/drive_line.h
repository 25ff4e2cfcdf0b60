#pragma once
// The drives on the simulated line. Each address has its own drive (registers, motion model, flash
// file); a frame goes to the drive at the address it names, a broadcast to every drive, and a frame
// for an address that no drive has is ignored (silence, as on a multi-drop line). The fault plan and
// the counters belong to the line: a fault acts on whichever drive answers unless it names one
// (slave=A).

#include "sim/drive.h"

#include <memory>
#include <string>
#include <vector>

namespace vexlor::sim {

struct LineCounters {
    long requests = 0; // checked requests at an address of the line (a broadcast counts once)
    long answered = 0; // replies put on the line
    long ignored = 0;  // frames for another address
    long rejected = 0; // frames dropped as incomplete or with a bad CRC
};

class DriveLine {
  public:
    // framing: RTU or Modbus TCP, the same for every drive; seed: of the fault probabilities.
    DriveLine(Framing framing, std::uint64_t seed);

    // Puts a drive on the line at options.slave (one that no drive of the line has yet).
    void Add(const DriveOptions &options, const std::uint16_t config[kConfigCount], Clock::time_point now);
    bool Has(int slave) const;
    std::size_t size() const { return slots_.size(); }

    Exchange Handle(const RequestFrame &frame, Clock::time_point now);
    // Advances every drive's motion model to now.
    void Tick(Clock::time_point now);
    // Applies a fault line; returns the acknowledgement ("ok <counters>" or "error <why>": a line
    // that names an address no drive has).
    std::string Apply(const FaultCommand &command, Clock::time_point now);

    FaultPlan &faults() { return faults_; }
    const LineCounters &counters() const { return counters_; }
    // "requests=N answered=N ignored=N rejected=N", for the whole line.
    std::string CountersText() const;
    // "slave A: requests=N answered=N", one text per drive in the order added.
    std::vector<std::string> PerDriveTexts() const;

  private:
    struct Slot {
        std::unique_ptr<Drive> drive;
        long requests = 0;
        long answered = 0;
    };
    Slot *Find(int slave);
    void Count(const Exchange &ex, Slot *slot);

    Framing framing_;
    std::size_t headerLength_; // bytes before the function code; the address is the last of them
    FaultPlan faults_;
    std::vector<Slot> slots_;
    LineCounters counters_;
};

} // namespace vexlor::sim
