/*
 * Asks one address for its configuration block and sorts what comes back into silent, drive,
 * exception, garbled or not sent. The timing helpers turn a baud rate into a wait that a caller
 * can pass in as firstByteMs; ProbeConfiguration itself does not call them.
 */
#include "commission/scan_probe.h"

#include "common/modbus_crc16.h"
#include "drive/parameter_fields.h"
#include "modbus/register_values.h"
#include "modbus/requests.h"
#include "serial/port_table.h"

#include <cmath>

namespace vexlor {

int CharactersMs(double chars, int baud) {
    // A baud of 0 or less gives 0 instead of a division by zero.
    return baud > 0 ? static_cast<int>(std::ceil(chars * 10.0 * 1000.0 / baud)) : 0;
}

int ProbeMinimumMs(int baud) {
    return CharactersMs(12.5, baud);
}

int ProbeFirstByteMs(int baud) {
    return ProbeMinimumMs(baud) + kProbeMarginMs;
}

Probe ProbeConfiguration(int slot, std::uint8_t slave, int firstByteMs) {
    constexpr ReadBlock kBlock = kParameterBlocks[0]; // 3000-3003: the drive's address, subdivision, ...
    constexpr std::uint16_t kCount = kBlock.count;
    const int expected = ExpectedReadReplyLength(kCount); // 13
    Probe probe;
    std::uint8_t request[8];
    BuildReadRequest(slave, kBlock.firstRegister, kCount, request);
    PurgePortInput(slot); // a late answer to the previous probe must not count for this one
    if (WritePort(slot, request, 8) != 8) {
        probe.result = ProbeResult::kNotSent;
        return probe;
    }
    std::uint8_t reply[13] = {};
    int n = ReadPortWithin(slot, reply, 1, firstByteMs);
    if (n == 0)
        return probe;
    // Asks for the 12 bytes that remain after the first, which fills reply exactly.
    n += ReadPort(slot, reply + 1, expected - 1, firstByteMs);
    probe.result = ProbeResult::kGarbled;
    // The shortest whole frame is 5 bytes: address, function, code and two of CRC. Testing the
    // length first keeps n - 2 and the CRC position inside the received bytes.
    const bool fromSlave = n >= 5 && reply[0] == slave && ModbusCrc16(reply, n - 2) == ReceivedCrc(reply, n);
    if (!fromSlave)
        return probe;
    if (n == expected && reply[1] == kFunctionRead && reply[2] == 2 * kCount) {
        probe.result = ProbeResult::kDrive;
        for (int k = 0; k < kCount; ++k)
            probe.words[k] = ReplyWord(reply, k);
    } else if (n == 5 && reply[1] == (kFunctionRead | 0x80)) {
        probe.result = ProbeResult::kException;
        probe.exceptionCode = reply[2];
    }
    return probe;
}

} // namespace vexlor
