#pragma once
// A reporter and a sleeper that record what the procedures show and how long they would pause, and
// the statuses of a parameter read's four blocks.

#include "drive/operator_reporter.h"
#include "drive/parameter_read.h"

#include <array>
#include <string>
#include <vector>

namespace vexlor::test {

class RecordingReporter : public Reporter {
  public:
    void ShowStatusLine(const std::string &text) override { statusLines.push_back(text); }
    void ShowMessage(const std::string &text) override { messages.push_back(text); }
    void OnSaveStep(int number, int, const std::string &) override { steps.push_back(number); }
    void OnSaveStepWritten(int number) override { written.push_back(number); }

    std::vector<std::string> statusLines;
    std::vector<std::string> messages;
    std::vector<int> steps;
    std::vector<int> written; // the save steps the drive confirmed
};

class RecordingSleeper : public Sleeper {
  public:
    void SleepMs(int ms) override { pauses.push_back(ms); }
    std::vector<int> pauses;
};

using BlockStatuses = std::array<TransactionStatus, 4>;

inline BlockStatuses Statuses(const ParameterReadResult &result) {
    BlockStatuses statuses{};
    for (std::size_t i = 0; i < result.size(); ++i)
        statuses[i] = result[i].status;
    return statuses;
}

} // namespace vexlor::test
