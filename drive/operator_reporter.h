#pragma once
// What the operator procedures show, and how they pause. The window puts status lines into its
// receive line and messages into message boxes; the shell prints them. Tests record both.

#include "modbus/transaction_status.h"

#include "drive/parameter_fields.h"

#include <string>

namespace vexlor {

class Reporter {
  public:
    virtual ~Reporter() = default;

    // The status line (the window's receive line) after a failed request.
    virtual void ShowStatusLine(const std::string &text) = 0;

    // A message box with one OK button; returns once the operator has acknowledged it.
    virtual void ShowMessage(const std::string &text) = 0;

    // A field's text that the save cannot write (no number of the field's kind, or one its register
    // cannot hold), refused before anything was sent. The CLI names the field by its listing label;
    // the window by its caption, in the window's language.
    virtual void ShowRefusedText(const ParameterField &field, const std::string &text) {
        ShowMessage(RefusedTextMessage(field, ListingLabel(field), text));
    }

    // A gap of the procedure between two of its exchanges, where no request is on its way: the window
    // takes the operator's input here and may run an exchange of its own on the line (a Stop), then the
    // procedure goes on. The pauses of a Sleeper are such gaps too.
    virtual void BetweenExchanges() {}

    // Progress of the parameter save: step number (1..total) is about to be taken and sent.
    virtual void OnSaveStep(int number, int total, const std::string &name) {
        (void)number;
        (void)total;
        (void)name;
    }

    // The drive confirmed step number of the parameter save (its write had a good reply).
    virtual void OnSaveStepWritten(int number) { (void)number; }
};

// The status lines after a failed request.
// A failed parameter read block: "%d  1[length<3]  2[LRC] 3[length erro]".
std::string ReadStatusLine(TransactionStatus status);
// A failed write: "%d  1[length < 3]  2[LRC] 3[length  erro]" (blanks differ from the read's).
std::string WriteStatusLine(TransactionStatus status);
// The bare status number, "%d": a failed position/forward/reverse command or status poll.
std::string BareStatusLine(TransactionStatus status);

// Puts WriteStatusLine(status) into the status line, and nothing else.
void ShowWriteStatus(Reporter &reporter, TransactionStatus status);

// The pauses between requests. The product sleeps; tests may record instead.
class Sleeper {
  public:
    virtual ~Sleeper() = default;
    virtual void SleepMs(int ms) = 0;
};

// Blocks the calling thread for the given time (nothing for ms <= 0).
class RealSleeper : public Sleeper {
  public:
    void SleepMs(int ms) override;
};

} // namespace vexlor
