#pragma once
// The drive's status block (registers 1000-1007): its values, the four texts they are shown as, and
// one poll of it. Everything but the poll is pure. The polling timer, its switch and the "poll
// already running" flag stay with the window.

#include "drive/drive_target.h"
#include "drive/operator_reporter.h"
#include "modbus/transactions.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vexlor {

struct DriveStatusValues {
    std::int32_t currentPos = 0; // 1000-1001
    std::int32_t objectPos = 0;  // 1002-1003
    std::uint16_t runState = 0;  // 1004
    float objectRpm = 0.0f;      // 1005-1006; register 1007 is not interpreted
};

struct DriveStatusTexts {
    std::string currentPos; // "Current Pos:%d"
    std::string objectPos;  // "Object Pos:%d"
    std::string runState;   // RunStateText
    std::string objectRpm;  // "ObjectRpm：%.1f" (full-width colon)
};

constexpr int kStatusDataBytes = 16;

// Values from the 16 data bytes d0..d15 of the reply (reply bytes 3..18), taken as they are.
DriveStatusValues DecodeDriveStatus(const std::uint8_t data[kStatusDataBytes]);

// The label text of a run-state word. Only the low byte chooses the text; the whole word is shown as
// "%03x".
std::string RunStateText(std::uint16_t word);

DriveStatusTexts DriveStatusLabelTexts(const DriveStatusValues &values);

struct DriveStatusPoll {
    ExchangeResult exchange;             // the read's result
    std::uint8_t sendStatus = kStatusOk; // 4 when the request did not go out: the window ends polling
    std::optional<DriveStatusValues> values;
    std::optional<DriveStatusTexts> texts; // the four texts, only after a good reply
};

// Reads 8 registers from 1000 at the target (2000 ms time-out: at most 2630 ms). A failure shows the
// bare status number in the status line and gives no texts, so the window's labels keep their last
// values; a good reply gives the four texts (bytes taken as they are).
DriveStatusPoll PollDriveStatus(const DriveTarget &target, Reporter &reporter);

} // namespace vexlor
