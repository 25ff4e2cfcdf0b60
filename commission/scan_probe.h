#pragma once
// The probe of `vexlorctl scan`: one read of the configuration block (3000, 4 registers) at one slave
// address, with a time-out of the scan's own choosing, far shorter than the main window's 2000 ms.

#include <cstdint>

namespace vexlor {

enum class ProbeResult {
    kSilent,    // nothing arrived
    kDrive,     // a good reply of the address asked: the words are filled
    kException, // a well-formed exception reply of the address asked: exceptionCode is set
    kGarbled,   // bytes arrived that are no good reply of the address asked (wrong speed, noise, ...)
    kNotSent,   // the request could not be written
};

struct Probe {
    ProbeResult result = ProbeResult::kSilent;
    std::uint16_t words[4] = {}; // 3000 device address, 3001 subdivision, 3002 work mode, 3003 baud rate
    std::uint8_t exceptionCode = 0;
};

// Drops pending input on slot, sends the function 03 request for 3000 x 4 to slave, and reads the
// reply: the first byte within firstByteMs (a silent address costs at most that), then the rest with
// the port's rule (30 ms after the last byte ends it, at the latest 30 ms per byte + firstByteMs).
Probe ProbeConfiguration(int slot, std::uint8_t slave, int firstByteMs);

} // namespace vexlor
