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
    v.value = FieldValue(field, form); // what the text writes, also when it is refused
    // The list check first, with its own text ("abc" gives 0, which it refuses); then the number itself
    // (65537 passes the list as 1).
    if (field.accepts && !field.accepts(static_cast<std::uint16_t>(v.value))) {
        v.accepted = false;
        v.refusal = field.refusal;
    } else if (field.kind == FieldKind::kText && !field.encoding->holds(form.Text(field))) {
        v.accepted = false;
        v.textRefused = true;
    }
    return v;
}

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

SaveResult SaveParameters(const DriveTarget &target, const ParameterForm &form, Reporter &reporter,
                          Sleeper &sleeper) {
    return SaveParameters(target, form, reporter, sleeper, [](int slot) { DiscardReadBeforeSave(slot); });
}

SaveResult SaveParameters(const DriveTarget &target, const ParameterForm &form, Reporter &reporter,
                          Sleeper &sleeper, const SaveDrain &drain, const SaveStepWords *stepWords) {
    SaveResult result;
    // Every value is taken and checked before the first request: a refused one leaves nothing written.
    std::array<SaveStepValue, kSaveStepCount + 1> values{};
    for (int number = 1; number <= kSaveStepCount; ++number) {
        SaveStepValue &value = values[number];
        value = SaveStepValueOf(number, form);
        if (stepWords && (*stepWords)[number])
            value = {*(*stepWords)[number], true, nullptr, false};
        if (value.accepted)
            continue;
        const ParameterField &step = FieldOfSaveStep(number);
        if (value.textRefused) {
            result = {SaveOutcome::kValueRefused, number, {},
                      RefusedTextMessage(step, ListingLabel(step), form.Text(step))};
            reporter.ShowRefusedText(step, form.Text(step));
        } else {
            result = {SaveOutcome::kValueRefused, number, {}, value.refusal};
            reporter.ShowMessage(result.message);
        }
        return result;
    }

    drain(target.line.slot); // whatever is pending is dropped

    for (int number = 1; number <= kSaveStepCount; ++number) {
        if (number > 1)
            sleeper.SleepMs(kPauseBetweenStepsMs);
        const ParameterField &step = FieldOfSaveStep(number);
        reporter.OnSaveStep(number, kSaveStepCount, step.label);
        const SaveStepValue &value = values[number];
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
