#pragma once
// The simulated drive: registers, motion model, flash file and faults behind one request handler.
// The poll loop hands it every frame cut from the line and sends what it returns.

#include "sim/faults.h"
#include "sim/motion_model.h"
#include "sim/registers.h"
#include "sim/request_framer.h"
#include "sim/slave_engine.h"

#include <string>

namespace vexlor::sim {

struct DriveOptions {
    int slave = 1;         // the address the drive answers at until it is restarted
    std::string statePath; // the flash file; empty: the store is kept in memory only
    AxisLayout axis;
    std::uint64_t seed = 1;
    Framing framing = Framing::Rtu; // Tcp: frames are Modbus TCP (MBAP), answered by libmodbus's TCP backend
};

// What became of one frame.
struct Exchange {
    Bytes reply;         // bytes to put on the line (empty: no reply)
    int lateMs = 0;      // hold the reply back this long
    std::string note;    // for the log: why nothing was answered, or which faults were applied
    bool resync = false; // a bad frame: discard input up to the next silence
};

struct DriveCounters {
    long requests = 0; // checked requests at our address (or broadcast)
    long answered = 0; // replies put on the line
    long ignored = 0;  // frames for another address
    long rejected = 0; // frames dropped as incomplete or with a bad CRC
};

class Drive {
  public:
    // config: the 40 configuration words to start with.
    Drive(const DriveOptions &options, const std::uint16_t config[kConfigCount], Clock::time_point now);

    Exchange Handle(const RequestFrame &frame, Clock::time_point now);
    // Advances the motion model to now.
    void Tick(Clock::time_point now);
    // Applies a fault line; returns the acknowledgement ("ok ..." or "error ...").
    std::string Apply(const FaultCommand &command, Clock::time_point now);

    FaultPlan &faults() { return faults_; }
    const DriveCounters &counters() const { return counters_; }
    // "requests=N answered=N ignored=N rejected=N"
    std::string CountersText() const;

  private:
    MotionSettings Settings() const;
    void PublishStatus();
    Bytes BuildReply(const std::uint8_t *req, int length, const ReplyFaults &faults);
    // Carries out a write that libmodbus accepted; returns an exception code to answer with instead
    // of the echo (a failed store), or 0.
    int CarryOut(int first, int count);
    int StoreConfig();

    DriveOptions options_;
    RegisterFile registers_;
    MotionModel motion_;
    SlaveEngine engine_;
    FaultPlan faults_;
    DriveCounters counters_;
    Clock::time_point lastTick_;
};

} // namespace vexlor::sim
