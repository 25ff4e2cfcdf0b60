#pragma once
// A reporter and a sleeper that record what the procedures show and how long they would pause.

#include "drive/operator_reporter.h"

#include <string>
#include <vector>

namespace vexlor::test {

class RecordingReporter : public Reporter {
  public:
    void ShowStatusLine(const std::string &text) override { statusLines.push_back(text); }
    void ShowMessage(const std::string &text) override { messages.push_back(text); }
    void OnSaveStep(int number, int, const std::string &) override { steps.push_back(number); }

    std::vector<std::string> statusLines;
    std::vector<std::string> messages;
    std::vector<int> steps;
};

class RecordingSleeper : public Sleeper {
  public:
    void SleepMs(int ms) override { pauses.push_back(ms); }
    std::vector<int> pauses;
};

} // namespace vexlor::test
