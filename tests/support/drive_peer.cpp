/*
 * Plays several Modbus RTU drives on one line from a background thread. Serve collects bytes from
 * the pseudo-terminal and cuts them into frames with a good CRC; Handle numbers each one, asks the
 * fault hook what to do and sends what Answer built from the register banks. The test's thread and
 * the serving thread share the banks, counters, hook and byte log, all under one mutex, which is
 * released while the hook runs and while an answer is paced out.
 */
#include "tests/support/drive_peer.h"

#include "tests/support/frames.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace vexlor::test {
namespace {

constexpr std::uint8_t kRead = 0x03, kWriteOne = 0x06, kWriteMany = 0x10;

// Stores the float's bit pattern with the high word first: 300.0 is 0x43960000, so at 3027 it
// gives 3027 = 0x4396 and 3028 = 0.
void PutFloat(RegisterBank &bank, std::uint16_t reg, float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    bank[reg] = static_cast<std::uint16_t>(bits >> 16);
    bank[static_cast<std::uint16_t>(reg + 1)] = static_cast<std::uint16_t>(bits);
}

std::uint16_t Word(const Bytes &b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] << 8 | b[at + 1]);
}

void PutWord(Bytes &b, std::uint16_t w) {
    b.push_back(static_cast<std::uint8_t>(w >> 8));
    b.push_back(static_cast<std::uint8_t>(w));
}

// The length of the request at the start of pending, or 0 while too little has arrived to tell.
std::size_t FrameLength(const Bytes &pending) {
    if (pending.size() < 2)
        return 0;
    // The byte count sits at index 6, so seven bytes are needed first. Seven header bytes and two
    // CRC bytes surround the data: two registers make 4 data bytes and a 13-byte frame. Other
    // functions are taken as 8 bytes long.
    if (pending[1] == kWriteMany)
        return pending.size() < 7 ? 0 : 9u + pending[6];
    return 8;
}

bool GoodCrc(const Bytes &frame) {
    const std::size_t n = frame.size();
    const std::uint16_t crc = ModbusCrc16(frame.data(), static_cast<int>(n - 2));
    return frame[n - 2] == (crc & 0xFF) && frame[n - 1] == (crc >> 8);
}

void WriteAll(int fd, const Bytes &bytes) {
    // A write may accept only part of the bytes, so the loop goes on from where it stopped; an
    // error ends it silently.
    for (std::size_t i = 0; i < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + i, bytes.size() - i);
        if (n <= 0)
            return;
        i += static_cast<std::size_t>(n);
    }
}

} // namespace

RegisterBank FactoryRegisters(std::uint8_t address) {
    RegisterBank bank;
    for (std::uint16_t r = 1000; r <= 1007; ++r)
        bank[r] = 0;
    for (std::uint16_t r = 2000; r <= 2011; ++r)
        bank[r] = 0;
    for (std::uint16_t r = 3000; r <= 3039; ++r)
        bank[r] = 0;
    bank[4002] = 0;
    bank[3000] = address;
    bank[3001] = 16;
    bank[3003] = 9600;
    bank[3010] = 0x0003; // 200000
    bank[3011] = 0x0D40;
    bank[3015] = 3200;
    bank[3020] = 50;
    PutFloat(bank, 3025, 0.7f);
    PutFloat(bank, 3027, 300.0f);
    PutFloat(bank, 3036, 60.0f);
    PutFloat(bank, 3038, 120.0f);
    return bank;
}

// thread_ is declared last in the class, so the pseudo-terminal, the mutex and the banks exist
// before Serve starts using them.
DrivePeer::DrivePeer() : thread_([this] { Serve(); }) {}

DrivePeer::~DrivePeer() {
    // Serve checks the flag between polls of at most 20 ms, though a paced answer in progress is
    // finished first. The join comes before the members are destroyed, since the thread uses them.
    stop_ = true;
    thread_.join();
}

void DrivePeer::AddDrive(std::uint8_t address, RegisterBank registers) {
    std::lock_guard<std::mutex> lock(mutex_);
    drives_[address] = std::move(registers);
}

void DrivePeer::SetRegister(std::uint8_t address, std::uint16_t reg, std::uint16_t value) {
    std::lock_guard<std::mutex> lock(mutex_);
    // An address without a drive gets one here, holding just this register, and the peer answers
    // for it from then on.
    drives_[address][reg] = value;
}

void DrivePeer::SetFloat(std::uint8_t address, std::uint16_t reg, float value) {
    std::lock_guard<std::mutex> lock(mutex_);
    PutFloat(drives_[address], reg, value);
}

std::uint16_t DrivePeer::Register(std::uint8_t address, std::uint16_t reg) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto d = drives_.find(address);
    if (d == drives_.end())
        return 0;
    const auto r = d->second.find(reg);
    return r == d->second.end() ? 0 : r->second;
}

RegisterBank DrivePeer::Registers(std::uint8_t address) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto d = drives_.find(address);
    return d == drives_.end() ? RegisterBank{} : d->second;
}

void DrivePeer::SetFault(std::function<PeerFault(const PeerRequest &)> fault) {
    std::lock_guard<std::mutex> lock(mutex_);
    fault_ = std::move(fault);
}

void DrivePeer::SendUnasked(const Bytes &bytes) {
    WriteAll(pty_.masterFd(), bytes);
}

Bytes DrivePeer::Seen() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
}

int DrivePeer::RequestCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

int DrivePeer::FlashStores(std::uint8_t address) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto s = stores_.find(address);
    return s == stores_.end() ? 0 : s->second;
}

void DrivePeer::Serve() {
    // Bytes left over from one read stay here, so a request split over several reads is still put
    // together.
    Bytes pending;
    while (!stop_) {
        pollfd p{pty_.masterFd(), POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0 || !(p.revents & POLLIN))
            continue;
        std::uint8_t buf[512];
        const ssize_t n = ::read(pty_.masterFd(), buf, sizeof buf);
        if (n <= 0)
            continue;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            seen_.insert(seen_.end(), buf, buf + n);
        }
        pending.insert(pending.end(), buf, buf + n);
        for (std::size_t len = FrameLength(pending); len > 0 && pending.size() >= len;
             len = FrameLength(pending)) {
            const Bytes frame(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(len));
            // Dropping one byte rather than the whole frame lets a request behind a stray byte be
            // found: with one noise byte before an 8-byte read, the second try starts at the
            // address.
            if (!GoodCrc(frame)) { // out of step: look for a frame one byte further on
                pending.erase(pending.begin());
                continue;
            }
            pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(len));
            Handle(frame);
        }
    }
}

void DrivePeer::Handle(const Bytes &frame) {
    PeerRequest request;
    request.address = frame[0];
    request.function = frame[1];
    request.firstRegister = Word(frame, 2);
    request.frame = frame;
    std::function<PeerFault(const PeerRequest &)> fault;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        request.index = requests_++;
        // The hook is copied and called without the lock, so it may call Register or SetFault
        // itself; the mutex is not recursive, and doing so under the lock would deadlock.
        fault = fault_;
    }
    const PeerFault f = fault ? fault(request) : PeerFault{};
    // The registers change here, before any delay, so a test can see a write applied while its
    // answer is still to come.
    const Bytes answer = Answer(request, f);
    if (answer.empty() || f.silent || request.address == 0)
        return;
    if (f.delayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(f.delayMs));
    const auto pause = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    Bytes out;
    // The pause also follows the last byte, so trailing bytes start one gap after the answer. In
    // this branch out holds only those trailing bytes.
    if (f.byteGapMs > 0) {
        for (std::uint8_t b : answer) {
            WriteAll(pty_.masterFd(), Bytes{b});
            pause(f.byteGapMs);
        }
    } else {
        out = answer;
    }
    // With five trailing bytes, trailingAtOnce 2 and a trailing gap of 10 ms, two go out at once
    // and the other three follow 10 ms apart.
    const std::size_t atOnce =
        f.trailingGapMs > 0 ? std::min(f.trailingAtOnce, f.trailing.size()) : f.trailing.size();
    out.insert(out.end(), f.trailing.begin(), f.trailing.begin() + static_cast<std::ptrdiff_t>(atOnce));
    if (!out.empty())
        WriteAll(pty_.masterFd(), out);
    for (std::size_t i = atOnce; i < f.trailing.size(); ++i) {
        pause(f.trailingGapMs);
        WriteAll(pty_.masterFd(), Bytes{f.trailing[i]});
    }
}

Bytes DrivePeer::Answer(const PeerRequest &r, const PeerFault &fault) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<RegisterBank *> banks;
    if (r.address == 0) {
        for (auto &d : drives_)
            banks.push_back(&d.second);
    } else if (const auto d = drives_.find(r.address); d != drives_.end()) {
        banks.push_back(&d->second);
    }
    // An empty result means no drive has this address, and Handle then sends nothing.
    if (banks.empty())
        return {};
    const auto exception = [&](int code) {
        return WithCrc(
            {r.address, static_cast<std::uint8_t>(r.function | 0x80), static_cast<std::uint8_t>(code)});
    };
    if (fault.exceptionCode != 0)
        return exception(fault.exceptionCode);
    // For function 06 the word at index 4 is the value to write, not a count.
    const std::uint16_t count = r.function == kWriteOne ? 1 : Word(r.frame, 4);
    // Every register is checked on every addressed drive before anything is written, so a refused
    // write leaves no partial change. On a drive with factory registers, writing three from 3038
    // fails at 3040, and 3038 and 3039 keep their values.
    for (RegisterBank *bank : banks)
        for (std::uint16_t k = 0; k < count; ++k)
            if (!bank->count(static_cast<std::uint16_t>(r.firstRegister + k)))
                return exception(2);
    if (r.function == kRead) {
        Bytes out{r.address, kRead, static_cast<std::uint8_t>(2 * count)};
        for (std::uint16_t k = 0; k < count; ++k)
            PutWord(out, banks[0]->at(static_cast<std::uint16_t>(r.firstRegister + k)));
        return WithCrc(out);
    }
    if (r.function != kWriteOne && r.function != kWriteMany)
        return exception(1);
    for (RegisterBank *bank : banks)
        for (std::uint16_t k = 0; k < count; ++k) {
            // Function 16 data starts at index 7, after the byte count, two bytes per register:
            // the second value is at index 9.
            const std::uint16_t value = r.function == kWriteOne
                                            ? Word(r.frame, 4)
                                            : Word(r.frame, 7 + 2 * static_cast<std::size_t>(k));
            (*bank)[static_cast<std::uint16_t>(r.firstRegister + k)] = value;
        }
    if (r.firstRegister == 4002 && Word(r.frame, 4) == 0 && r.function == kWriteOne)
        ++stores_[r.address];
    // The answer to function 06 is the request itself, whose CRC is already in place.
    if (r.function == kWriteOne)
        return Bytes(r.frame.begin(), r.frame.end());
    return WithCrc({r.address, kWriteMany, r.frame[2], r.frame[3], r.frame[4], r.frame[5]});
}

} // namespace vexlor::test
