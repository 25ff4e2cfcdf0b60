#pragma once
// The drive's status block (registers 1000-1007) and the four label texts it is shown as. Pure.

#include <cstdint>
#include <string>

namespace vexlor {

struct DriveStatusValues {
    std::int32_t currentPos = 0; // 1000-1001
    std::int32_t objectPos = 0;  // 1002-1003
    std::uint16_t runState = 0;  // 1004
    float objectRpm = 0.0f;      // 1005-1006; register 1007 is not interpreted
};

struct DriveStatusTexts {
    std::string currentPos; // label 1023, "Current Pos:%d"
    std::string objectPos;  // label 1024, "Object Pos:%d"
    std::string runState;   // label 1022, RunStateText
    std::string objectRpm;  // label 1040, "ObjectRpm：%.1f" (full-width colon)
};

constexpr int kStatusDataBytes = 16;

// Values from the 16 data bytes d0..d15 of the reply (reply bytes 3..18), taken as they are.
DriveStatusValues DecodeDriveStatus(const std::uint8_t data[kStatusDataBytes]);

// The label text of a run-state word. Only the low byte chooses the text; the whole word is shown as
// "%03x".
std::string RunStateText(std::uint16_t word);

DriveStatusTexts DriveStatusLabelTexts(const DriveStatusValues &values);

} // namespace vexlor
