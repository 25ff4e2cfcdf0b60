#pragma once
// One simulated drive: registers, motion model and flash file behind one request handler. The line
// (sim/drive_line.h) hands it the frames for its address and sends what it returns; the faults it
// applies come from the line's plan.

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
    Framing framing = Framing::Rtu; // Tcp: frames are Modbus TCP (MBAP), answered by libmodbus's TCP backend
};

// What became of one frame.
struct Exchange {
    enum class Outcome {
        Answered,   // a checked request with a reply
        Unanswered, // a checked request without one (a broadcast, a silent fault, a reply cut away)
        Ignored,    // a frame for another address
        Rejected,   // dropped as incomplete or with a bad CRC
    } outcome = Outcome::Ignored;
    Bytes reply;         // bytes to put on the line (empty: no reply)
    int lateMs = 0;      // hold the reply back this long
    std::string note;    // for the log: why nothing was answered, or which faults were applied
    bool resync = false; // a bad frame: discard input up to the next silence
};

class Drive {
  public:
    // config: the 40 configuration words to start with; faults: the line's plan, which outlives the
    // drive.
    Drive(const DriveOptions &options, const std::uint16_t config[kConfigCount], FaultPlan &faults,
          Clock::time_point now);

    int slave() const { return options_.slave; }
    // Takes a complete frame at this drive's address or the broadcast address.
    Exchange Handle(const RequestFrame &frame, Clock::time_point now);
    // Advances the motion model to now.
    void Tick(Clock::time_point now);
    // Forces the run-state word now (a stall, an error state).
    void ForceState(std::uint16_t state, Clock::time_point now);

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
    FaultPlan &faults_;
    Clock::time_point lastTick_;
};

} // namespace vexlor::sim
