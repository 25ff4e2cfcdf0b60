/*
 * Routes frames and fault commands to the drives of one line and keeps the tallies. Handle first
 * moves the motion models to now, then checks the length, reads the address and passes the frame
 * to one drive or, for a broadcast, to all. The outcome goes through Count on each path before it
 * is returned. Apply changes the shared fault plan or forces run states, and it refuses a command
 * that names a drive not yet added.
 */
#include "sim/drive_line.h"

#include <stdexcept>

namespace vexlor::sim {

DriveLine::DriveLine(Framing framing, std::uint64_t seed)
    : framing_(framing), headerLength_(framing == Framing::Rtu ? 1 : 7), faults_(seed) {}

void DriveLine::Add(const DriveOptions &options, const std::uint16_t config[kConfigCount],
                    Clock::time_point now) {
    // Find stops at the first match, so a second drive at the same address would get broadcasts
    // only. The throw comes before anything is added.
    if (Has(options.slave))
        throw std::logic_error("two drives at address " + std::to_string(options.slave));
    DriveOptions own = options;
    own.framing = framing_;
    // Each drive keeps a reference to faults_, so this DriveLine must not move while it holds
    // drives. faults_ is declared before slots_ and so outlives them.
    slots_.push_back({std::make_unique<Drive>(own, config, faults_, now)});
}

bool DriveLine::Has(int slave) const {
    for (const Slot &slot : slots_)
        if (slot.drive->slave() == slave)
            return true;
    return false;
}

DriveLine::Slot *DriveLine::Find(int slave) {
    for (Slot &slot : slots_)
        if (slot.drive->slave() == slave)
            return &slot;
    return nullptr;
}

Exchange DriveLine::Handle(const RequestFrame &frame, Clock::time_point now) {
    Tick(now);
    Exchange ex;
    // The address, the function code and a two-byte check at the least.
    if (!frame.complete || frame.bytes.size() < headerLength_ + 3) {
        ex.outcome = Exchange::Outcome::Rejected;
        ex.note = "dropped: incomplete frame";
        ex.resync = true;
        Count(ex, nullptr);
        return ex;
    }
    // The address is the last header byte: index 0 for RTU, index 6 for Modbus TCP.
    const int address = frame.bytes[headerLength_ - 1];
    if (address == MODBUS_BROADCAST_ADDRESS) {
        // Every drive carries it out; none answers. The first one's outcome stands for the line.
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            // The slot is tallied here because Count gets no slot for a broadcast. With two
            // drives, a broadcast that both carry out adds 1 to each slot's requests but only 1 to
            // the line's.
            const Exchange own = slots_[i].drive->Handle(frame, now);
            if (own.outcome == Exchange::Outcome::Unanswered)
                ++slots_[i].requests;
            if (i == 0)
                ex = own;
        }
        Count(ex, nullptr);
        return ex;
    }
    Slot *slot = Find(address);
    if (!slot) {
        ex.note = "ignored: address " + std::to_string(address);
        Count(ex, nullptr);
        return ex;
    }
    ex = slot->drive->Handle(frame, now);
    Count(ex, slot);
    return ex;
}

void DriveLine::Count(const Exchange &ex, Slot *slot) {
    switch (ex.outcome) {
    case Exchange::Outcome::Answered:
        ++counters_.answered;
        if (slot)
            ++slot->answered;
        // An answered request is a request too, so it must raise both counters.
        [[fallthrough]];
    case Exchange::Outcome::Unanswered:
        ++counters_.requests;
        if (slot)
            ++slot->requests;
        break;
    case Exchange::Outcome::Ignored:
        ++counters_.ignored;
        break;
    case Exchange::Outcome::Rejected:
        ++counters_.rejected;
        break;
    }
}

void DriveLine::Tick(Clock::time_point now) {
    for (Slot &slot : slots_)
        slot.drive->Tick(now);
}

std::string DriveLine::Apply(const FaultCommand &command, Clock::time_point now) {
    Tick(now);
    // Tested before the switch, so a refused command leaves the plan and the run states alone.
    if (command.slave != 0 && !Has(command.slave))
        return "error no drive at address " + std::to_string(command.slave) + " on this line";
    switch (command.type) {
    case FaultCommand::Type::Add:
        faults_.Add(command.fault);
        break;
    case FaultCommand::Type::Clear:
        faults_.Clear();
        break;
    case FaultCommand::Type::ForceState:
        for (Slot &slot : slots_)
            if (command.slave == 0 || slot.drive->slave() == command.slave)
                slot.drive->ForceState(command.state, now);
        break;
    case FaultCommand::Type::Stats:
        break;
    }
    return "ok " + CountersText() + " " + faults_.CountsText();
}

std::string DriveLine::CountersText() const {
    return "requests=" + std::to_string(counters_.requests) +
           " answered=" + std::to_string(counters_.answered) +
           " ignored=" + std::to_string(counters_.ignored) +
           " rejected=" + std::to_string(counters_.rejected);
}

std::vector<std::string> DriveLine::PerDriveTexts() const {
    std::vector<std::string> texts;
    for (const Slot &slot : slots_)
        texts.push_back("slave " + std::to_string(slot.drive->slave()) + ": requests=" +
                        std::to_string(slot.requests) + " answered=" + std::to_string(slot.answered));
    return texts;
}

} // namespace vexlor::sim
