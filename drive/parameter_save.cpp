#include "drive/parameter_save.h"

#include "drive/parameter_fields.h"
#include "drive/write_attempts.h"
#include "modbus/register_values.h"
#include "serial/port_table.h"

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

SaveStepValue SaveStepValueOf(int number, const ParameterForm &form) {
    const ParameterField &field = FieldOfSaveStep(number);
    SaveStepValue v;
    v.value = FieldValue(field, form);
    if (field.accepts && !field.accepts(static_cast<std::uint16_t>(v.value))) {
        v.accepted = false;
        v.refusal = field.refusal;
    }
    return v;
}

bool SavePassedCheckOf(const SaveResult &result, int number) {
    return result.outcome == SaveOutcome::kSaved || result.step > number ||
           (result.step == number && result.outcome == SaveOutcome::kStepFailed);
}

std::vector<std::uint8_t> DiscardReadBeforeSave(int slot) {
    std::uint8_t scratch[kDiscardBytes];
    const int n = ReadPort(slot, scratch, kDiscardBytes, kDiscardTimeoutMs);
    return std::vector<std::uint8_t>(scratch, scratch + (n > 0 ? n : 0));
}

SaveResult SaveParameters(const DriveTarget &target, const ParameterForm &form, Reporter &reporter,
                          Sleeper &sleeper) {
    return SaveParameters(target, form, reporter, sleeper, [](int slot) { DiscardReadBeforeSave(slot); });
}

SaveResult SaveParameters(const DriveTarget &target, const ParameterForm &form, Reporter &reporter,
                          Sleeper &sleeper, const SaveDrain &drain, const SaveStepWords *stepWords) {
    drain(target.line.slot); // whatever is pending is dropped

    SaveResult result;
    for (int number = 1; number <= kSaveStepCount; ++number) {
        if (number > 1)
            sleeper.SleepMs(kPauseBetweenStepsMs);
        const ParameterField &step = FieldOfSaveStep(number);
        reporter.OnSaveStep(number, kSaveStepCount, step.label);
        SaveStepValue value = SaveStepValueOf(number, form);
        if (stepWords && (*stepWords)[number])
            value = {*(*stepWords)[number], true, nullptr};
        if (!value.accepted) {
            result = {SaveOutcome::kValueRefused, number, {}, value.refusal};
            reporter.ShowMessage(result.message);
            return result;
        }
        const ExchangeResult sent = WriteWithAttempts([&] { return SendStep(target, step, value.value); },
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

} // namespace vexlor
