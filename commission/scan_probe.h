#pragma once
// The probe of `vexlorctl scan`: one read of the configuration block (3000, 4 registers) at one slave
// address, with a time-out of the scan's own choosing, far shorter than the main window's 2000 ms.
//
// How long the probe waits for the first byte of a reply when --timeout is not given: what the wire
// needs at the rate, plus a margin. An 8-N-1 character is 10 bits. After the request has been handed to
// the driver, its 8 characters travel, the drive keeps the line silent for 3.5 characters before it
// answers (the RTU frame gap), and the first reply character travels: 12.5 characters. The margin
// covers the drive's own processing and the adapter's latency (a USB adapter without low-latency mode
// holds received bytes up to 16 ms). A silent address costs this wait once; a drive that answers ends
// the probe with its reply.

#include <cstdint>

namespace vexlor {

constexpr int kProbeMarginMs = 20;

// The wire time of chars 8-N-1 characters at baud, in ms, rounded up.
int CharactersMs(double chars, int baud);

// The shortest wait that can catch the first reply byte at baud: the request, the frame gap and that
// byte, CharactersMs(12.5, baud) (53 ms at 2400 bit/s; 14 ms at 9600, where the byte is complete after
// 13.02 ms). A shorter --timeout would miss every drive, so it is refused.
int ProbeMinimumMs(int baud);

// The probe's wait for the first reply byte at baud: ProbeMinimumMs(baud) + kProbeMarginMs
// (73 ms at 2400 bit/s, 34 ms at 9600, 24 ms at 38400).
int ProbeFirstByteMs(int baud);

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
