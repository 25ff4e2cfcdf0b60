#pragma once
// The work-mode word (register 3002) and the seven controls that show it. Of each radio pair only the
// low-level button is kept: the high-level button is its opposite.

#include <cstdint>

namespace vexlor {

struct WorkModeControls {
    bool upLowLevel = false;       // 1009 "UP开关低电平触发" checked (else 1008, high level)
    bool dwLowLevel = false;       // 1044 "DW开关低电平触发" checked (else 1042, high level)
    bool zeroLowLevel = false;     // 1013 "零位开关低电平触发" checked (else 1012, high level)
    bool reverseDirection = false; // 1010 "电机方向反置"
    bool holdWhenStopped = true;   // 1011 "停止锁机"; the only inverted bit
    bool errorOnDwSwitch = false;  // 1045 "找零碰到DW开关报错"
    bool errorOnUpSwitch = false;  // 1046 "找零碰到Up开关报错"

    bool operator==(const WorkModeControls &o) const {
        return upLowLevel == o.upLowLevel && dwLowLevel == o.dwLowLevel && zeroLowLevel == o.zeroLowLevel &&
               reverseDirection == o.reverseDirection && holdWhenStopped == o.holdWhenStopped &&
               errorOnDwSwitch == o.errorOnDwSwitch && errorOnUpSwitch == o.errorOnUpSwitch;
    }
    bool operator!=(const WorkModeControls &o) const { return !(*this == o); }
};

constexpr std::uint16_t kWorkModeUpLowLevel = 0x0001;
constexpr std::uint16_t kWorkModeDwLowLevel = 0x0002;
constexpr std::uint16_t kWorkModeNoHold = 0x0010;
constexpr std::uint16_t kWorkModeZeroLowLevel = 0x0040;
constexpr std::uint16_t kWorkModeReverse = 0x0080;
constexpr std::uint16_t kWorkModeErrorOnDw = 0x0100;
constexpr std::uint16_t kWorkModeErrorOnUp = 0x0200;

// The controls for a word read from the drive; unused bits (0xFC2C) are ignored.
WorkModeControls WorkModeFromWord(std::uint16_t word);

// The word to write for the controls; unused bits are 0.
std::uint16_t WorkModeWord(const WorkModeControls &controls);

} // namespace vexlor
