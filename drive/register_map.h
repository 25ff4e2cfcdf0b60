#pragma once
// The drive's command and status register numbers (protocol addresses, sent unchanged).

#include <cstdint>

namespace vexlor {

// The configuration registers 3000-3039 and their read blocks: drive/parameter_fields.h.
constexpr std::uint16_t kRegConfigCommand = 4002; // 0 = store in flash, 251 = load defaults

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

} // namespace vexlor
