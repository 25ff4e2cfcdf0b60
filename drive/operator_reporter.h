#pragma once
// What the operator procedures show, and how they pause. The GUI puts status lines into label 1004 and
// messages into message boxes; the CLI prints them. Tests record both.

#include <string>

namespace vexlor {

class Reporter {
  public:
    virtual ~Reporter() = default;

    // The text of label 1004 "接收码:" (a status line after a failed request).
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
