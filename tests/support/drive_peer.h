#pragma once
// A scripted drive peer on a pseudo-terminal that answers at several slave addresses at once, as
// several drives on one RS-485 line would: each address has its own registers. It frames requests by
// their function (03 and 06: 8 bytes; 16: 9 + byte count), answers 03, 06 and 16 for the registers a
// drive has (an exception 02 for others), obeys address 0 (the broadcast) on every drive without an
// answer, stays silent for addresses it does not have and for frames with a bad CRC, and keeps every
// byte it was sent. A fault hook lets a test answer late, add trailing bytes, refuse with an exception
// or stay silent, and pace what it sends, request by request.
//
//   test::DrivePeer peer;
//   peer.AddDrive(1); peer.AddDrive(2);             // factory registers, 3000 = the address
//   peer.SetFault([](const test::PeerRequest &r) {  // the first request answered 2.5 s late
//       return r.index == 0 ? test::PeerFault{2500} : test::PeerFault{};
//   });
//   ... vexlorctl --port peer.devicePath() ...
//   EXPECT_EQ(peer.Register(2, 3000), 2);

#include "tests/support/pty_pair.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace vexlor::test {

using RegisterBank = std::map<std::uint16_t, std::uint16_t>;

// The registers of a drive as it leaves the factory: configuration 3000-3039 (3000 = address, 3001 16,
// 3003 9600, 3010 200000, 3014 3200, 3020 50, 3025 0.7, 3027 300.0, 3036 60.0, 3038 120.0), the command
// register 4002, command registers 2000-2011 and status registers 1000-1007, all others 0.
RegisterBank FactoryRegisters(std::uint8_t address);

struct PeerRequest {
    int index = 0; // 0 for the first request the peer framed, counting every address
    std::uint8_t address = 0;
    std::uint8_t function = 0;
    std::uint16_t firstRegister = 0;
    Bytes frame; // the whole request, CRC included
};

// What the peer does with one request. The default answers at once.
struct PeerFault {
    int delayMs = 0;       // answer this late (the peer reads nothing meanwhile, as a busy drive)
    Bytes trailing;        // bytes sent right after the answer
    bool silent = false;   // no answer (the request is still applied)
    int exceptionCode = 0; // non-zero: an exception answer with this code, and nothing applied
    int byteGapMs = 0;     // > 0: the answer goes out one byte at a time, this far apart (a slow line)
    // > 0: the trailing bytes after the first trailingAtOnce go out one at a time, this far apart
    // (noise that goes on after the answer)
    int trailingGapMs = 0;
    std::size_t trailingAtOnce = 0;
};

class DrivePeer {
  public:
    DrivePeer();
    ~DrivePeer();
    DrivePeer(const DrivePeer &) = delete;
    DrivePeer &operator=(const DrivePeer &) = delete;

    const std::string &devicePath() const { return pty_.slavePath(); }

    void AddDrive(std::uint8_t address, RegisterBank registers);
    void AddDrive(std::uint8_t address) { AddDrive(address, FactoryRegisters(address)); }

    void SetRegister(std::uint8_t address, std::uint16_t reg, std::uint16_t value);
    void SetFloat(std::uint8_t address, std::uint16_t reg, float value); // reg and reg + 1, high word first
    std::uint16_t Register(std::uint8_t address, std::uint16_t reg) const;
    RegisterBank Registers(std::uint8_t address) const;

    void SetFault(std::function<PeerFault(const PeerRequest &)> fault);

    // Sends bytes now, unasked (noise on the line).
    void SendUnasked(const Bytes &bytes);

    // Every byte the peer was sent so far, and the number of requests it framed.
    Bytes Seen() const;
    int RequestCount() const;
    // How often a drive was told to store its parameters in flash (4002 := 0).
    int FlashStores(std::uint8_t address) const;

  private:
    void Serve();
    void Handle(const Bytes &frame);
    Bytes Answer(const PeerRequest &request, const PeerFault &fault);

    PtyPair pty_;
    mutable std::mutex mutex_;
    std::map<std::uint8_t, RegisterBank> drives_;
    std::map<std::uint8_t, int> stores_;
    std::function<PeerFault(const PeerRequest &)> fault_;
    Bytes seen_;
    int requests_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace vexlor::test
