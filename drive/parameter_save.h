#pragma once
// The two writes of the drive's configuration, window-free: the parameter save (twelve steps in a fixed
// order, each with up to three attempts, ending with the store-in-flash command) and the default load.
// Buttons stay with the window.

#include "drive/drive_target.h"
#include "drive/operator_reporter.h"
#include "drive/parameter_fields.h"
#include "modbus/transactions.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vexlor {

constexpr int kSaveStepCount = 12;

// Messages of the save, exactly as the operator sees them.
extern const char *const kIndexerRefusedText;   // "Indexer Must:1 2 4 8 16 32 64 128"
extern const char *const kDriveBaudRefusedText; // "baud rate Must:2400 4800 9600 19200 38400"
extern const char *const kSaveSuccessText;      // "The parameter is written successfully. ..."

enum class SaveOutcome {
    kSaved,        // all twelve steps done, success message shown
    kValueRefused, // a check refused the step's value (a text that is no number of its field's kind or that
                   // its register cannot hold, or the list of steps 2 and 4); nothing was sent
    kStepFailed,   // three attempts of a step failed; later steps and the flash command are not sent
};

struct SaveResult {
    SaveOutcome outcome = SaveOutcome::kSaved;
    int step = 0;            // the refused or failed step (1..12), 0 when saved
    ExchangeResult exchange; // the last attempt's result of a failed step
    std::string message;     // the message shown at the end
};

// Whether the save took step number (1..12) past its check: it wrote the step's value or tried to
// (a refused value, checked before the first request, leaves every step untaken).
bool SavePassedCheckOf(const SaveResult &result, int number);

// What a save writes: every field's value, and which of them go out exactly as they are, past the
// field's checks (a restore writes back the raw words a drive held, drive/register_words.h). The steps
// are the rows of kParameterFields in the order of their saveStep; a step's registers, function,
// attempts, pauses and messages are the same either way.
struct SaveValues {
    ParameterValues values;
    std::array<bool, kParameterFieldCount> exact{};
};

// What the save does with the line before its first request: take in and drop whatever it delivers.
// The window's way is DiscardReadBeforeSave; vexlorctl waits for a quiet line instead.
using SaveDrain = std::function<void(int slot)>;

// The window's drain: one read of up to 100 bytes with the time-out value 1000 ms, whose bytes are
// dropped. By the read's time-out rule it waits 30 ms x 100 + 1000 ms = 4 s on a quiet line. Returns
// the bytes it read.
std::vector<std::uint8_t> DiscardReadBeforeSave(int slot);

// The save. First checks the value of every step that is not exact, in step order, so that a refused
// value (outside the list of steps 2 and 4) shows its check's message before anything is sent; then
// drains the line with DiscardReadBeforeSave, or with drain when one is given. All requests go to the
// target's slave address, also after step 1 changed the drive's address. Every failed attempt shows
// WriteStatusLine, then pauses the step's retry pause; after a step is done (the reporter's
// OnSaveStepWritten) the save pauses 100 ms. A failed step shows its message and ends; after step 12
// the success message is shown, then a last 100 ms pause.
SaveResult SaveParameters(const DriveTarget &target, const SaveValues &values, Reporter &reporter,
                          Sleeper &sleeper, const SaveDrain &drain = DiscardReadBeforeSave);

// The save of a form: values are what its texts write (ValuesOf), a restore's raw words marked exact.
// The check before the first request also takes the texts: a text field that is not exact must hold a
// number of its field's kind (FieldEncoding::holds), else ShowRefusedText ends the save; per step the
// list check comes first. Then as SaveParameters.
SaveResult SaveForm(const DriveTarget &target, const ParameterForm &form, const SaveValues &values,
                    Reporter &reporter, Sleeper &sleeper, const SaveDrain &drain = DiscardReadBeforeSave);

// The default load: writes 251 into register 4002 of the target (reply time-out 3000 ms), up to three
// attempts; each failed attempt shows WriteStatusLine and pauses 500 ms. Shows no message and sends no
// store command. Returns the result of the last attempt (status 0 when the drive took the command).
ExchangeResult LoadDefaultParameters(const DriveTarget &target, Reporter &reporter, Sleeper &sleeper);

} // namespace vexlor
