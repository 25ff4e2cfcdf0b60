#pragma once
// One row per status poll for machine-readable output: `vexlorctl status --watch --format csv|json` and
// the export of the window's trend use the same columns.
//
// CSV: a header line, then one line per poll, fields separated by commas, texts in double quotes when
// they hold a comma or a quote (a quote doubled), lines ended by "\n":
//
//   time,status,error,currentPos,objectPos,runState,runStateText,objectRpm
//   2026-12-31T08:21:05.123Z,0,,1000,2000,0x0000,State:Idle[000],300
//   2026-12-31T08:21:05.623Z,1,no reply (fewer than 3 bytes arrived),,,,,
//
//   time            when the poll ended, ISO 8601 in UTC with milliseconds and "Z"
//   status          the TransactionStatus code (0 good, 1..4 as the transactions give them)
//   error           empty for a good poll; else the meaning of the status, and the drive's exception
//                   when its reply was one ("CRC mismatch: the drive answered exception 02, illegal data
//                   address")
//   currentPos      registers 1000-1001, signed decimal         (empty for a failed poll, as are the
//   objectPos       registers 1002-1003, signed decimal          four columns below)
//   runState        register 1004 as 0x%04x
//   runStateText    the text the window shows for it (RunStateText)
//   objectRpm       registers 1005-1006, the float in its shortest exact decimal form ("120.5"); "nan",
//                   "inf" or "-inf" when the drive sends such a pattern
//
// JSON: one object per line (JSON Lines) with the same fields under the same names, numbers as JSON
// numbers (runState too); a failed poll has only time, status and error; a float that is not finite is
// null:
//
//   {"time":"2026-12-31T08:21:05.123Z","status":0,"currentPos":1000,"objectPos":2000,
//    "runState":0,"runStateText":"State:Idle[000]","objectRpm":300}
//   {"time":"2026-12-31T08:21:05.623Z","status":1,"error":"no reply (fewer than 3 bytes arrived)"}

#include "common/utc_text.h" // IsoUtcMillis, the time column
#include "drive/drive_status.h"
#include "modbus/transaction_status.h"

#include <chrono>
#include <optional>
#include <string>

namespace vexlor {

struct StatusRecord {
    std::chrono::system_clock::time_point at; // when the poll ended
    TransactionStatus status = kStatusOk;     // the poll's status
    std::string error;                        // why it failed ("" for a good poll), see above
    std::optional<DriveStatusValues> values;  // only for a good poll
};

// The CSV header line, with its "\n".
std::string StatusCsvHeader();

// One CSV line of a record, with its "\n".
std::string StatusCsvRow(const StatusRecord &record);

// One JSON object of a record on one line, with its "\n".
std::string StatusJsonRow(const StatusRecord &record);

} // namespace vexlor
