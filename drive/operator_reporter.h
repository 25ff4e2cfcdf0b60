#pragma once
// What the operator procedures show, and how they pause. The window puts status lines into its
// receive line and messages into message boxes; the shell prints them. Tests record both.

#include "modbus/transaction_status.h"

#include <string>

namespace vexlor {

class Reporter {
  public:
    virtual ~Reporter() = default;

    // The status line (the window's receive line) after a failed request.
    virtual void ShowStatusLine(const std::string &text) = 0;

    // A message box with one OK button; returns once the operator has acknowledged it.
    virtual void ShowMessage(const std::string &text) = 0;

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
