#pragma once
// The work-mode word (register 3002) as seven settings: the trigger level of the three switches (the
// UP and DW switches at the ends of the axis, the zero switch for homing) and four options.

#include <cstdint>

namespace vexlor {

struct WorkModeControls {
    bool upLowLevel = false;       // the UP switch triggers on low level (else on high level)
    bool dwLowLevel = false;       // the DW switch triggers on low level
    bool zeroLowLevel = false;     // the zero switch triggers on low level
    bool reverseDirection = false; // the motor's direction is reversed
    bool holdWhenStopped = true;   // the motor is held at standstill; the only inverted bit
    bool errorOnDwSwitch = false;  // homing reports an error when it meets the DW switch
    bool errorOnUpSwitch = false;  // homing reports an error when it meets the UP switch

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

// The seven settings as one table, in the order of listings and parameter files: the three trigger
// levels, then the four options.
struct WorkModeBit {
    bool WorkModeControls::*state;
    std::uint16_t bit;
    bool bitWhenOff;     // the bit is set while the setting is off ("hold when stopped")
    bool triggerLevel;   // a switch's trigger level ("high" / "low" in files), else an option (yes / no)
    const char *label;   // listings ("UP switch trigger")
    const char *fileKey; // parameter files (workMode.<fileKey>)
};
inline constexpr WorkModeBit kWorkModeBits[] = {
    {&WorkModeControls::upLowLevel, kWorkModeUpLowLevel, false, true, "UP switch trigger", "upSwitch"},
    {&WorkModeControls::dwLowLevel, kWorkModeDwLowLevel, false, true, "DW switch trigger", "dwSwitch"},
    {&WorkModeControls::zeroLowLevel, kWorkModeZeroLowLevel, false, true, "zero switch trigger",
     "zeroSwitch"},
    {&WorkModeControls::reverseDirection, kWorkModeReverse, false, false, "reverse motor direction",
     "reverseDirection"},
    {&WorkModeControls::holdWhenStopped, kWorkModeNoHold, true, false, "hold motor when stopped",
     "holdWhenStopped"},
    {&WorkModeControls::errorOnDwSwitch, kWorkModeErrorOnDw, false, false, "homing error on DW switch",
     "errorOnDwSwitch"},
    {&WorkModeControls::errorOnUpSwitch, kWorkModeErrorOnUp, false, false, "homing error on UP switch",
     "errorOnUpSwitch"},
};

// The settings of a word read from the drive; unused bits (0xFC2C) are ignored.
WorkModeControls WorkModeFromWord(std::uint16_t word);

// The word to write for the settings; unused bits are 0.
std::uint16_t WorkModeWord(const WorkModeControls &controls);

} // namespace vexlor
