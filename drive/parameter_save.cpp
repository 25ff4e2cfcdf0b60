#include "drive/parameter_save.h"

#include "common/text_number.h"
#include "drive/register_map.h"
#include "drive/write_attempts.h"
#include "modbus/register_values.h"
#include "serial/port_table.h"

namespace vexlor {

const char *const kIndexerRefusedText = "Indexer Must:1 2 4 8 16 32 64 128";
const char *const kDriveBaudRefusedText = "baud rate Must:2400 4800 9600 19200 38400";
const char *const kSaveSuccessText =
    "The parameter is written successfully. If you change the address or baud rate, restart the device";

namespace {

constexpr int kPauseBetweenStepsMs = 100;
constexpr int kDiscardBytes = 100;
constexpr int kDiscardTimeoutMs = 1000;

// The failure texts keep their double and trailing blanks: they are what the operator has always seen.
constexpr SaveStepInfo kSteps[kSaveStepCount] = {
    {1, "device address", kRegDeviceAddr, false, 1000, 500, "Failed to Set Device Addr"},
    {2, "step subdivision", kRegIndexer, false, 1000, 500, "Failed to Set  Indexer"},
    {3, "work mode", kRegWorkMode, false, 1000, 500, "Failed to Set  Work Mode"},
    {4, "baud rate", kRegDriveBaud, false, 1000, 500, "Failed to Set baud rate"},
    {5, "maximum homing steps", kRegHomeMaxSteps, true, 1000, 200, "Failed to Set Maximum distance Setps"},
    {6, "zero-switch release steps", kRegSwitchOffSteps, true, 1000, 200, "Failed to Set Switch off Setps"},
    {7, "static current ratio", kRegStaticCurrent, false, 1000, 500, "Failed to cur Rata"},
    {8, "homing speed", kRegHomeRpm, true, 3000, 1000, "Failed to home rpm "},
    {9, "start-up run speed", kRegRunRpm, true, 3000, 1000, "Failed default run rpm "},
    {10, "drop-current ratio", kRegDropRatio, true, 3000, 1000, "Failed drop Current "},
    {11, "drop-current speed", kRegDropRpm, true, 3000, 1000, "Failed droprpm "},
    {12, "store in flash", kRegConfigCommand, false, 3000, 500,
     "Failed to set successful parameter to write to flash"},
};

TransactionStatus SendStep(const ModbusLine &line, std::uint8_t slave, const SaveStepInfo &step,
                           std::uint32_t value) {
    if (!step.pair)
        return WriteSingleRegister(line, slave, step.firstRegister, static_cast<std::uint16_t>(value),
                                   step.replyTimeoutMs);
    FrameBuffer request;
    PutValue32(request, value);
    return WriteMultipleRegisters(line, slave, step.firstRegister, request, step.replyTimeoutMs);
}

// A register that takes only the values of a short list: anything else is refused with its text.
SaveStepValue ListedValue(std::uint16_t reg, bool (*accepted)(std::uint16_t), const char *refusal) {
    SaveStepValue v;
    v.value = reg;
    v.accepted = accepted(reg);
    v.refusal = v.accepted ? nullptr : refusal;
    return v;
}

} // namespace

const SaveStepInfo &SaveStep(int number) {
    return kSteps[(number >= 1 && number <= kSaveStepCount) ? number - 1 : 0];
}

SaveStepValue SaveStepValueOf(int number, const ParameterForm &form) {
    SaveStepValue v;
    switch (number) {
    case 1:
        v.value = DeviceAddrRegister(form.m_strDeviceAddr);
        break;
    case 2:
        v = ListedValue(IndexerRegister(form.m_strIndexer), IsAcceptedIndexer, kIndexerRefusedText);
        break;
    case 3:
        v.value = WorkModeWord(form.workMode);
        break;
    case 4:
        v = ListedValue(DriveBaudRegister(form.m_strDriveBaud), IsAcceptedDriveBaud, kDriveBaudRefusedText);
        break;
    case 5:
        v.value = StepCountValue(form.m_strHomeMaxSteps);
        break;
    case 6:
        v.value = StepCountValue(form.m_strSwitchOffSteps);
        break;
    case 7:
        v.value = StaticCurrentRegister(form.m_strStaticCurrent);
        break;
    case 8:
        v.value = FloatBits(SpeedValue(form.m_strHomeRpm));
        break;
    case 9:
        v.value = FloatBits(SpeedValue(form.m_strRunRpm));
        break;
    case 10:
        v.value = FloatBits(DropRatioValue(form.m_strDropRatio));
        break;
    case 11:
        v.value = FloatBits(SpeedValue(form.m_strDropRpm));
        break;
    default:
        v.value = kConfigStoreToFlash;
        break;
    }
    return v;
}

SaveResult SaveParameters(const ModbusLine &line, ParameterForm &form, Reporter &reporter, Sleeper &sleeper) {
    std::uint8_t scratch[kDiscardBytes];
    ReadPort(line.slot, scratch, kDiscardBytes, kDiscardTimeoutMs); // whatever is pending is dropped

    const std::uint8_t slave = ParseLow8(form.m_strCommAddr);
    SaveResult result;
    for (int number = 1; number <= kSaveStepCount; ++number) {
        if (number > 1)
            sleeper.SleepMs(kPauseBetweenStepsMs);
        const SaveStepInfo &step = kSteps[number - 1];
        reporter.OnSaveStep(number, kSaveStepCount, step.name);
        const SaveStepValue value = SaveStepValueOf(number, form);
        if (!value.accepted) {
            result = {SaveOutcome::kValueRefused, number, kStatusOk, value.refusal};
            reporter.ShowMessage(result.message);
            return result;
        }
        if (number == 2)
            form.m_nIndexer = static_cast<int>(value.value);
        const TransactionStatus status = WriteWithAttempts(
            [&] { return SendStep(line, slave, step, value.value); }, step.retryPauseMs, reporter, sleeper);
        if (status != kStatusOk) {
            result = {SaveOutcome::kStepFailed, number, status, step.failureText};
            reporter.ShowMessage(result.message);
            return result;
        }
    }
    result.message = kSaveSuccessText;
    reporter.ShowMessage(result.message);
    sleeper.SleepMs(kPauseBetweenStepsMs);
    return result;
}

} // namespace vexlor
