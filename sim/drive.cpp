/*
 * Answers Modbus requests for one simulated drive by joining a register bank, a motion model, a
 * protocol engine and a fault plan. Handle moves the motion up to the present, lets the engine
 * check the frame, and has BuildReply write the registers and CarryOut start the commands; faults
 * then alter the finished reply. The motion model holds the true state and the status registers
 * only a copy, so PublishStatus must follow a change before a master reads them.
 */
#include "sim/drive.h"

#include "sim/state_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vexlor::sim {
namespace {

constexpr int kFunctionRead = 0x03;
constexpr int kFunctionWriteSingle = 0x06;
constexpr int kFunctionWriteMultiple = 0x10;

// Modbus sends the high byte first: 0x07 0xD0 gives 2000.
std::uint16_t Word(const std::uint8_t *p) {
    return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}

// An exception reply carries the function code with 0x80 added; header: bytes before the function.
bool IsException(const Bytes &reply, int header) {
    return reply.size() > static_cast<std::size_t>(header) &&
           (reply[static_cast<std::size_t>(header)] & 0x80) != 0;
}

} // namespace

// The run speed is read from config, not from registers_, which is filled only in the body. config
// must hold kConfigCount words.
Drive::Drive(const DriveOptions &options, const std::uint16_t config[kConfigCount], FaultPlan &faults,
             Clock::time_point now)
    : options_(options), motion_(options.axis, GetFloat(config + (kRegRunRpm - kConfigFirst))),
      engine_(options.slave, options.framing), faults_(faults), lastTick_(now) {
    std::memcpy(registers_.Config(), config, sizeof(std::uint16_t) * kConfigCount);
    PublishStatus();
}

// Read afresh on each call, so a configuration write takes effect without a restart.
MotionSettings Drive::Settings() const {
    MotionSettings s;
    s.subdivision = *registers_.At(kRegSubdivision);
    s.homingMaxSteps = registers_.Int32At(kRegHomingMaxSteps);
    s.switchOffSteps = registers_.Int32At(kRegSwitchOffSteps);
    s.homingRpm = registers_.FloatAt(kRegHomingRpm);
    return s;
}

// A now equal to or before lastTick_ changes nothing, so time never runs backwards. The elapsed
// stretch is computed with the current settings, which is why callers tick before they change
// anything.
void Drive::Tick(Clock::time_point now) {
    if (now > lastTick_) {
        motion_.Advance(std::chrono::duration<double>(now - lastTick_).count(), Settings());
        lastTick_ = now;
    }
}

void Drive::PublishStatus() {
    Put32(registers_.At(kStatusFirst), static_cast<std::uint32_t>(motion_.Position()));
    Put32(registers_.At(kStatusFirst + 2), static_cast<std::uint32_t>(motion_.Target()));
    *registers_.At(kStatusFirst + 4) = motion_.State();
    PutFloat(registers_.At(kStatusFirst + 5), motion_.TargetRpm(Settings()));
    *registers_.At(kStatusFirst + 7) = 0;
}

Exchange Drive::Handle(const RequestFrame &frame, Clock::time_point now) {
    Exchange ex;
    Tick(now);
    const int h = engine_.headerLength();
    std::uint8_t req[MODBUS_MAX_ADU_LENGTH];
    const int length = engine_.Receive(frame.bytes, req);
    // Zero means the frame is for another address, a negative length that it is faulty, and a
    // positive one is the size of the request in req.
    if (length == 0) {
        ex.note = "ignored: address " + std::to_string(frame.bytes[static_cast<std::size_t>(h - 1)]);
        return ex;
    }
    if (length < 0) {
        ex.outcome = Exchange::Outcome::Rejected;
        ex.note = std::string("rejected: ") + modbus_strerror(errno);
        ex.resync = true;
        return ex;
    }
    // Lets a status read see the position at now; the second call below brings in what the request
    // itself changed.
    PublishStatus();
    const bool broadcast = req[h - 1] == MODBUS_BROADCAST_ADDRESS;
    // A broadcast does not ask the plan, so it uses up no counted fault.
    const ReplyFaults faults = broadcast ? ReplyFaults{} : faults_.Next(options_.slave);
    ex.reply = BuildReply(req, length, faults);
    PublishStatus();
    // A cut as long as the reply or longer leaves it empty, and it then counts as unanswered.
    if (faults.shortBy > 0)
        ex.reply.resize(ex.reply.size() > static_cast<std::size_t>(faults.shortBy)
                            ? ex.reply.size() - static_cast<std::size_t>(faults.shortBy)
                            : 0);
    // Works after the cut, so it inverts the last byte that is left.
    if (faults.badCrc && !ex.reply.empty())
        ex.reply.back() = static_cast<std::uint8_t>(~ex.reply.back());
    if (faults.silent)
        ex.reply.clear();
    ex.lateMs = faults.lateMs;
    static constexpr const char *kNames[] = {"silent", "exception", "addr", "short", "badcrc", "late"};
    // Must keep the order and length of kNames, as the loop pairs them by index. A short and late
    // reply is noted as "fault: short late".
    const bool applied[] = {faults.silent, faults.exceptionCode != 0, faults.address >= 0, faults.shortBy > 0,
                            faults.badCrc, faults.lateMs > 0};
    for (int i = 0; i < 6; ++i)
        if (applied[i])
            ex.note += std::string(ex.note.empty() ? "fault: " : " ") + kNames[i];
    ex.outcome = ex.reply.empty() ? Exchange::Outcome::Unanswered : Exchange::Outcome::Answered;
    return ex;
}

Bytes Drive::BuildReply(const std::uint8_t *req, int length, const ReplyFaults &faults) {
    const int h = engine_.headerLength();
    // A copy, so that a false address shows only in the reply; req keeps the real one for the
    // broadcast test below.
    std::uint8_t asked[MODBUS_MAX_ADU_LENGTH];
    std::memcpy(asked, req, static_cast<std::size_t>(length));
    if (faults.address >= 0)
        asked[h - 1] =
            static_cast<std::uint8_t>(faults.address); // libmodbus answers from the request's address
    // Returns before the registers are touched, so the request has no effect.
    if (faults.exceptionCode != 0)
        return engine_.ReplyException(asked, faults.exceptionCode);

    const int function = req[h];
    const int first = Word(req + h + 1);
    const bool write = function == kFunctionWriteSingle || function == kFunctionWriteMultiple;
    if (function != kFunctionRead && !write)
        return engine_.ReplyException(asked, MODBUS_EXCEPTION_ILLEGAL_FUNCTION);
    modbus_mapping_t *block = registers_.BlockOf(first);
    if (!block || (write && registers_.IsReadOnly(first)))
        return engine_.ReplyException(asked, MODBUS_EXCEPTION_ILLEGAL_DATA_ADDRESS);

    // This writes the registers. CarryOut comes after it because it reads the command values back
    // from them.
    Bytes reply = engine_.Reply(asked, length, block);
    if (!write)
        return reply;
    const int count = function == kFunctionWriteSingle ? 1 : Word(req + h + 3);
    // A broadcast gets no reply to tell whether libmodbus took the write: check its span here.
    const bool taken = req[h - 1] == MODBUS_BROADCAST_ADDRESS
                           ? count >= 1 && first + count <= block->start_registers + block->nb_registers
                           : !reply.empty() && !IsException(reply, h);
    if (!taken)
        return reply;
    const int failure = CarryOut(first, count);
    // A failed command replaces the normal reply, though the registers keep the written values.
    return failure != 0 ? engine_.ReplyException(asked, failure) : reply;
}

// Acts on registers first to first + count - 1, already written, and returns 0 or a Modbus
// exception code.
int Drive::CarryOut(int first, int count) {
    const int last = first + count - 1;
    auto covers = [&](int reg) { return first <= reg && reg <= last; };
    if (covers(kConfigCommand)) {
        const std::uint16_t command = *registers_.At(kConfigCommand);
        if (command == kConfigStore)
            return StoreConfig();
        if (command == kConfigLoadDefaults)
            registers_.LoadFactoryDefaults();
        return 0;
    }
    // A 32-bit command acts on its second register, when both words are in place; writing 2003
    // alone uses the high word already in 2002. Reverse widens to 64 bits first, as -2147483648
    // has no positive 32-bit counterpart.
    for (int reg = first; reg <= last; ++reg) {
        const std::uint16_t value = *registers_.At(reg);
        if (reg == kCmdHome && value == 1)
            motion_.Home(Settings());
        else if (reg == kCmdStop && value == 1)
            motion_.Stop();
        else if (reg == kCmdPosition + 1)
            motion_.MoveTo(registers_.Int32At(kCmdPosition));
        else if (reg == kCmdForward + 1)
            motion_.MoveBy(registers_.Int32At(kCmdForward));
        else if (reg == kCmdReverse + 1)
            motion_.MoveBy(-static_cast<std::int64_t>(registers_.Int32At(kCmdReverse)));
        else if (reg == kCmdSpeed + 1)
            motion_.SetSpeed(registers_.FloatAt(kCmdSpeed));
    }
    return 0;
}

// A failed write goes to standard error for the user and back as an exception code for the master.
int Drive::StoreConfig() {
    if (options_.statePath.empty())
        return 0; // no flash file: the configuration lives as long as the process
    std::string why;
    if (StoreStateFile(options_.statePath, registers_.Config(), why))
        return 0;
    std::fprintf(stderr, "vexlor-sim: warning: storing the configuration failed: %s\n", why.c_str());
    return MODBUS_EXCEPTION_SLAVE_OR_SERVER_FAILURE;
}

// Ticks first, so the time up to now still runs under the old state.
void Drive::ForceState(std::uint16_t state, Clock::time_point now) {
    Tick(now);
    motion_.ForceState(state);
    PublishStatus();
}

} // namespace vexlor::sim
