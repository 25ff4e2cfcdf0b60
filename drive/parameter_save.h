#pragma once
// The parameter save, window-free: twelve steps in a fixed order, each with up
// to three attempts, ending with the store-in-flash command. Buttons stay with the window.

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

// A step's value and whether the save may write it. The steps are the rows of kParameterFields
// (drive/parameter_fields.h) in the order of their saveStep. Steps 2 and 4 check the value against
// their lists (refusal is then the check's message); a field's text must also be a number of its kind
// that its register holds (textRefused otherwise). value is what the text writes, refused or not.
struct SaveStepValue {
    std::uint32_t value = 0; // 16-bit register value, or the 32-bit value of a pair
    bool accepted = true;
    const char *refusal = nullptr;
    bool textRefused = false;
};
SaveStepValue SaveStepValueOf(int number, const ParameterForm &form); // number 1..12

// Whether the save took step number (1..12) past its check: it wrote the step's value or tried to
// (a refused value, checked before the first request, leaves every step untaken).
bool SavePassedCheckOf(const SaveResult &result, int number);

// Values that some steps write as they are, instead of converting the form's text: the raw words of a
// backup (drive/register_words.h). Indexed by step number 1..12. No check refuses such a value (a
// restore writes back what the drive held); a step's registers, function, attempts, pauses and
// messages stay the same.
using SaveStepWords = std::array<std::optional<std::uint32_t>, kSaveStepCount + 1>;

// What the save does with the line before its first request: take in and drop whatever it delivers.
// The window's way is DiscardReadBeforeSave; vexlorctl waits for a quiet line instead.
using SaveDrain = std::function<void(int slot)>;

// The window's drain: one read of up to 100 bytes with the time-out value 1000 ms, whose bytes are
// dropped. By the read's time-out rule it waits 30 ms x 100 + 1000 ms = 4 s on a quiet line. Returns
// the bytes it read.
std::vector<std::uint8_t> DiscardReadBeforeSave(int slot);

// The save. First takes and checks the value of every step, so that a refused value shows its message
// (ShowRefusedText, or the list check's text) before anything is sent; then drains the line with
// DiscardReadBeforeSave, or with drain when one is given. All requests go to the target's slave address,
// also after step 1 changed the drive's address. Every failed attempt shows WriteStatusLine, then pauses
// the step's retry pause; after a step is done (the reporter's OnSaveStepWritten) the save pauses 100 ms.
// A failed step shows its message and ends; after step 12 the success message is shown, then a last
// 100 ms pause. With stepWords given, a step that has a word there writes it.
SaveResult SaveParameters(const DriveTarget &target, const ParameterForm &form, Reporter &reporter,
                          Sleeper &sleeper);
SaveResult SaveParameters(const DriveTarget &target, const ParameterForm &form, Reporter &reporter,
                          Sleeper &sleeper, const SaveDrain &drain, const SaveStepWords *stepWords = nullptr);

} // namespace vexlor
