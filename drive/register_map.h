#pragma once
// The drive's register numbers (protocol addresses, sent unchanged) and the blocks the tool reads.

#include <cstdint>

namespace vexlor {

// Configuration registers.
constexpr std::uint16_t kRegDeviceAddr = 3000;     // low byte: the drive's own slave address
constexpr std::uint16_t kRegIndexer = 3001;        // step subdivision
constexpr std::uint16_t kRegWorkMode = 3002;       // work-mode bit set
constexpr std::uint16_t kRegDriveBaud = 3003;      // baud rate of the drive's line, bit/s
constexpr std::uint16_t kRegHomeMaxSteps = 3010;   // 3010-3011, signed 32-bit
constexpr std::uint16_t kRegSwitchOffSteps = 3014; // 3014-3015, signed 32-bit
constexpr std::uint16_t kRegStaticCurrent = 3020;  // signed 16-bit
constexpr std::uint16_t kRegDropRatio = 3025;      // 3025-3026, float fraction
constexpr std::uint16_t kRegDropRpm = 3027;        // 3027-3028, float rpm
constexpr std::uint16_t kRegHomeRpm = 3036;        // 3036-3037, float rpm
constexpr std::uint16_t kRegRunRpm = 3038;         // 3038-3039, float rpm
constexpr std::uint16_t kRegConfigCommand = 4002;  // 0 = store in flash, 251 = load defaults

constexpr std::uint16_t kConfigStoreToFlash = 0;
constexpr std::uint16_t kConfigLoadDefaults = 251;

// Command registers of the motion buttons.
constexpr std::uint16_t kRegHome = 2000;        // := 1
constexpr std::uint16_t kRegStop = 2001;        // := 1
constexpr std::uint16_t kRegTargetPos = 2002;   // 2002-2003, signed 32-bit
constexpr std::uint16_t kRegForward = 2004;     // 2004-2005, signed 32-bit
constexpr std::uint16_t kRegReverse = 2006;     // 2006-2007, signed 32-bit
constexpr std::uint16_t kRegChangeSpeed = 2010; // 2010-2011, float rpm

// Status block: eight registers from 1000.
constexpr std::uint16_t kRegStatusBlock = 1000;
constexpr std::uint16_t kStatusBlockCount = 8;

// The four parameter read blocks, in the order they are sent.
struct ReadBlock {
    std::uint16_t firstRegister;
    std::uint16_t count;
};
constexpr ReadBlock kParameterBlocks[4] = {{3000, 4}, {3010, 11}, {3025, 4}, {3036, 4}};

} // namespace vexlor
