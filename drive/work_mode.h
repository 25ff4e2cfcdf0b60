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

// The work mode's seven controls as one table, in the order of listings and parameter files: the three
// trigger levels (radio pairs), then the four check boxes.
struct WorkModeBit {
    bool WorkModeControls::*state; // the checked state of controlId
    std::uint16_t bit;
    bool bitWhenUnchecked; // the bit is set while the control is unchecked ("hold when stopped")
    int controlId;         // the low-level radio button of a pair, or the check box (dialog 102)
    int highControlId;     // the pair's high-level radio button; 0 for a check box
    const char *label;     // listings ("UP switch trigger")
    const char *fileKey;   // parameter files (workMode.<fileKey>)
};
inline constexpr WorkModeBit kWorkModeBits[] = {
    {&WorkModeControls::upLowLevel, kWorkModeUpLowLevel, false, 1009, 1008, "UP switch trigger", "upSwitch"},
    {&WorkModeControls::dwLowLevel, kWorkModeDwLowLevel, false, 1044, 1042, "DW switch trigger", "dwSwitch"},
    {&WorkModeControls::zeroLowLevel, kWorkModeZeroLowLevel, false, 1013, 1012, "zero switch trigger",
     "zeroSwitch"},
    {&WorkModeControls::reverseDirection, kWorkModeReverse, false, 1010, 0, "reverse motor direction",
     "reverseDirection"},
    {&WorkModeControls::holdWhenStopped, kWorkModeNoHold, true, 1011, 0, "hold motor when stopped",
     "holdWhenStopped"},
    {&WorkModeControls::errorOnDwSwitch, kWorkModeErrorOnDw, false, 1045, 0, "homing error on DW switch",
     "errorOnDwSwitch"},
    {&WorkModeControls::errorOnUpSwitch, kWorkModeErrorOnUp, false, 1046, 0, "homing error on UP switch",
     "errorOnUpSwitch"},
};

// A trigger level (a radio pair, "high" / "low" in files) rather than a check box (true / false).
inline constexpr bool IsTriggerLevel(const WorkModeBit &b) {
    return b.highControlId != 0;
}

// The controls for a word read from the drive; unused bits (0xFC2C) are ignored.
WorkModeControls WorkModeFromWord(std::uint16_t word);

// The word to write for the controls; unused bits are 0.
std::uint16_t WorkModeWord(const WorkModeControls &controls);

} // namespace vexlor
