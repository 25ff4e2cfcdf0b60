#include "drive/parameter_save.h"

#include "drive/parameter_fields.h"
#include "drive/register_map.h"
#include "drive/write_attempts.h"
#include "modbus/register_values.h"
#include "serial/port_table.h"

#include <optional>

namespace vexlor {

const char *const kSaveSuccessText =
    "The parameter is written successfully. If you change the address or baud rate, restart the device";

namespace {

constexpr int kPauseBetweenStepsMs = 100;
constexpr int kDiscardBytes = 100;
constexpr int kDiscardTimeoutMs = 1000;

ExchangeResult SendStep(const DriveTarget &target, const ParameterField &step, std::uint32_t value) {
    if (step.kind != FieldKind::kText || step.encoding->registers == 1)
        return WriteRegister(target.line, target.slave, step.firstRegister, static_cast<std::uint16_t>(value),
                             step.replyTimeoutMs);
    FrameBuffer request;
    PutValue32(request, value);
    return WriteRegisterPair(target.line, target.slave, step.firstRegister, request, step.replyTimeoutMs);
}

} // namespace

bool SavePassedCheckOf(const SaveResult &result, int number) {
    // A refused value ends the save before its first request: no step was taken then.
    return result.outcome == SaveOutcome::kSaved ||
           (result.outcome == SaveOutcome::kStepFailed && number <= result.step);
}

std::vector<std::uint8_t> DiscardReadBeforeSave(int slot) {
    std::uint8_t scratch[kDiscardBytes];
    const int n = ReadPort(slot, scratch, kDiscardBytes, kDiscardTimeoutMs);
    return std::vector<std::uint8_t>(scratch, scratch + (n > 0 ? n : 0));
}

namespace {

// The refusal of the first step whose value may not be written: a list check's message, or, with form
// given, a text that is no number its field holds. Exact values are not checked.
std::optional<SaveResult> FirstRefusal(const SaveValues &values, const ParameterForm *form,
                                       Reporter &reporter) {
    for (int number = 1; number <= kSaveStepCount; ++number) {
        const ParameterField &step = FieldOfSaveStep(number);
        if (values.exact[static_cast<std::size_t>(step.id)])
            continue;
        if (const char *refusal = RefusalOf(step, values.values[step.id])) {
            reporter.ShowMessage(refusal);
            return SaveResult{SaveOutcome::kValueRefused, number, {}, refusal};
        }
        if (form && step.kind == FieldKind::kText && !step.encoding->holds(form->Text(step))) {
            reporter.ShowRefusedText(step, form->Text(step));
            return SaveResult{SaveOutcome::kValueRefused,
                              number,
                              {},
                              RefusedTextMessage(step, ListingLabel(step), form->Text(step))};
        }
    }
    return std::nullopt;
}

SaveResult WriteSteps(const DriveTarget &target, const SaveValues &values, Reporter &reporter,
                      Sleeper &sleeper, const SaveDrain &drain) {
    drain(target.line.slot); // whatever is pending is dropped

    SaveResult result;
    for (int number = 1; number <= kSaveStepCount; ++number) {
        if (number > 1)
            sleeper.SleepMs(kPauseBetweenStepsMs);
        const ParameterField &step = FieldOfSaveStep(number);
        reporter.OnSaveStep(number, kSaveStepCount, step.label);
        const std::uint32_t value = values.values[step.id];
        const ExchangeResult sent = WriteWithAttempts([&] { return SendStep(target, step, value); },
                                                      step.retryPauseMs, reporter, sleeper);
        if (!sent.ok()) {
            result = {SaveOutcome::kStepFailed, number, sent, step.failureText};
            reporter.ShowMessage(result.message);
            return result;
        }
        reporter.OnSaveStepWritten(number);
    }
    result.message = kSaveSuccessText;
    reporter.ShowMessage(result.message);
    sleeper.SleepMs(kPauseBetweenStepsMs);
    return result;
}

} // namespace

SaveResult SaveParameters(const DriveTarget &target, const SaveValues &values, Reporter &reporter,
                          Sleeper &sleeper, const SaveDrain &drain) {
    if (std::optional<SaveResult> refused = FirstRefusal(values, nullptr, reporter))
        return *refused;
    return WriteSteps(target, values, reporter, sleeper, drain);
}

SaveResult SaveForm(const DriveTarget &target, const ParameterForm &form, const SaveValues &values,
                    Reporter &reporter, Sleeper &sleeper, const SaveDrain &drain) {
    if (std::optional<SaveResult> refused = FirstRefusal(values, &form, reporter))
        return *refused;
    return WriteSteps(target, values, reporter, sleeper, drain);
}

ExchangeResult LoadDefaultParameters(const DriveTarget &target, Reporter &reporter, Sleeper &sleeper) {
    constexpr int kReplyTimeoutMs = 3000;
    constexpr int kRetryPauseMs = 500;
    return WriteWithAttempts(
        [&] {
            return WriteRegister(target.line, target.slave, kRegConfigCommand, kConfigLoadDefaults,
                                 kReplyTimeoutMs);
        },
        kRetryPauseMs, reporter, sleeper);
}

} // namespace vexlor
