#include "drive/parameter_fields.h"

#include "common/text_number.h"
#include "drive/parameter_codec.h"
#include "drive/parameter_save.h"
#include "drive/register_map.h"
#include "modbus/register_values.h"

#include <cmath>

namespace vexlor {

namespace {

template <std::int64_t Min, std::int64_t Max> bool HoldsWhole(std::string_view t) {
    return StrictInteger(t, Min, Max).has_value();
}

bool HoldsSpeed(std::string_view t) {
    return StrictFloat(t).has_value();
}

bool HoldsPercent(std::string_view t) {
    return StrictFloat(t).has_value() && std::isfinite(PercentValue(t));
}

constexpr std::int64_t kInt32Min = -2147483648LL;
constexpr std::int64_t kInt32Max = 2147483647LL;

} // namespace

const FieldEncoding kLow8Encoding = {1,
                                     false,
                                     [](std::uint32_t v) { return Low8Text(static_cast<std::uint16_t>(v)); },
                                     [](std::string_view t) -> std::uint32_t { return Low8Register(t); },
                                     HoldsWhole<0, 255>,
                                     0,
                                     255};
const FieldEncoding kU16Encoding = {
    1,
    false,
    [](std::uint32_t v) { return Unsigned16Text(static_cast<std::uint16_t>(v)); },
    [](std::string_view t) -> std::uint32_t { return Low16Register(t); },
    HoldsWhole<0, 65535>,
    0,
    65535};
const FieldEncoding kI16Encoding = {
    1,
    false,
    [](std::uint32_t v) { return Signed16Text(static_cast<std::uint16_t>(v)); },
    [](std::string_view t) -> std::uint32_t { return Low16Register(t); },
    HoldsWhole<-32768, 32767>,
    -32768,
    32767};
const FieldEncoding kI32Encoding = {2,
                                    false,
                                    [](std::uint32_t v) { return Int32Text(HighWord(v), LowWord(v)); },
                                    [](std::string_view t) { return Int32Value(t); },
                                    HoldsWhole<kInt32Min, kInt32Max>,
                                    kInt32Min,
                                    kInt32Max};
const FieldEncoding kFloatEncoding = {2,
                                      true,
                                      [](std::uint32_t v) { return SpeedText(FloatFromBits(v)); },
                                      [](std::string_view t) { return FloatBits(SpeedValue(t)); },
                                      HoldsSpeed,
                                      0,
                                      0};
const FieldEncoding kPercentEncoding = {2,
                                        true,
                                        [](std::uint32_t v) { return PercentText(FloatFromBits(v)); },
                                        [](std::string_view t) { return FloatBits(PercentValue(t)); },
                                        HoldsPercent,
                                        0,
                                        0};

std::string RefusedTextMessage(const ParameterField &field, std::string_view caption, std::string_view text) {
    std::string message = std::string(caption) + ": \"" + std::string(text) + "\" is not ";
    const FieldEncoding &e = *field.encoding;
    if (e.decimal)
        message += "a decimal number (digits with a point, as 1.5)";
    else
        message += "a whole number from " + std::to_string(e.minimum) + " to " + std::to_string(e.maximum);
    return message + ". Nothing was written.";
}

namespace {

using Id = ParameterId;
constexpr FieldKind kText = FieldKind::kText;

// Literals, so that the table below is complete before any code runs.
constexpr char kIndexerRefused[] = "Indexer Must:1 2 4 8 16 32 64 128";
constexpr char kDriveBaudRefused[] = "baud rate Must:2400 4800 9600 19200 38400";

} // namespace

const char *const kIndexerRefusedText = kIndexerRefused;
const char *const kDriveBaudRefusedText = kDriveBaudRefused;

// The failure texts keep their double and trailing blanks: they are what the operator has always seen.
const ParameterField kParameterFields[kParameterFieldCount] = {
    // id, kind, register, encoding, label, unit, file key,
    //   save step, reply time-out, retry pause, check, refusal, failure message
    {Id::kDeviceAddr, kText, 3000, &kLow8Encoding, "device address", nullptr, "deviceAddr", 1, 1000, 500,
     nullptr, nullptr, "Failed to Set Device Addr"},
    {Id::kIndexer, kText, 3001, &kU16Encoding, "step subdivision", nullptr, "indexer", 2, 1000, 500,
     IsAcceptedIndexer, kIndexerRefused, "Failed to Set  Indexer"},
    {Id::kWorkMode, FieldKind::kWorkMode, 3002, nullptr, "work mode", nullptr, "workMode", 3, 1000, 500,
     nullptr, nullptr, "Failed to Set  Work Mode"},
    {Id::kDriveBaud, kText, 3003, &kU16Encoding, "baud rate", nullptr, "driveBaud", 4, 1000, 500,
     IsAcceptedDriveBaud, kDriveBaudRefused, "Failed to Set baud rate"},
    {Id::kHomeMaxSteps, kText, 3010, &kI32Encoding, "maximum homing steps", nullptr, "homeMaxSteps", 5, 1000,
     200, nullptr, nullptr, "Failed to Set Maximum distance Setps"},
    {Id::kSwitchOffSteps, kText, 3014, &kI32Encoding, "zero-switch release steps", nullptr, "switchOffSteps",
     6, 1000, 200, nullptr, nullptr, "Failed to Set Switch off Setps"},
    {Id::kStaticCurrent, kText, 3020, &kI16Encoding, "static current ratio", nullptr, "staticCurrent", 7,
     1000, 500, nullptr, nullptr, "Failed to cur Rata"},
    {Id::kDropRatio, kText, 3025, &kPercentEncoding, "drop-current ratio", "%", "dropRatio", 10, 3000, 1000,
     nullptr, nullptr, "Failed drop Current "},
    {Id::kDropRpm, kText, 3027, &kFloatEncoding, "drop-current speed", "rpm", "dropRpm", 11, 3000, 1000,
     nullptr, nullptr, "Failed droprpm "},
    {Id::kHomeRpm, kText, 3036, &kFloatEncoding, "homing speed", "rpm", "homeRpm", 8, 3000, 1000, nullptr,
     nullptr, "Failed to home rpm "},
    {Id::kRunRpm, kText, 3038, &kFloatEncoding, "start-up run speed", "rpm", "runRpm", 9, 3000, 1000, nullptr,
     nullptr, "Failed default run rpm "},
    {Id::kStoreCommand, FieldKind::kStoreCommand, kRegConfigCommand, nullptr, "store in flash", nullptr,
     nullptr, 12, 3000, 500, nullptr, nullptr, "Failed to set successful parameter to write to flash"},
};

const ParameterField &FieldOfSaveStep(int number) {
    for (const ParameterField &f : kParameterFields)
        if (f.saveStep == number)
            return f;
    return FieldOfSaveStep(1);
}

int BlockOfField(const ParameterField &field) {
    for (int b = 0; b < kParameterBlockCount; ++b) {
        const ReadBlock &block = kParameterBlocks[b];
        if (field.firstRegister >= block.firstRegister &&
            field.firstRegister < block.firstRegister + block.count)
            return b;
    }
    return -1;
}

std::string ListingLabel(const ParameterField &field) {
    std::string label = field.label;
    if (field.unit)
        label = label + " [" + field.unit + "]";
    return label;
}

namespace {

bool IsPair(const ParameterField &field) {
    return field.kind == FieldKind::kText && field.encoding->registers == 2;
}

// Register index (from 0) of the field in a reply of its block.
int IndexInBlock(const ParameterField &field, int block) {
    return field.firstRegister - kParameterBlocks[block].firstRegister;
}

// The field's register, or its pair joined high word first, from a reply frame of its block.
std::uint32_t WordsOf(const ParameterField &field, int block, const std::uint8_t *frame) {
    const int k = IndexInBlock(field, block);
    if (IsPair(field))
        return JoinWords(ReplyWord(frame, k), ReplyWord(frame, k + 1));
    return ReplyWord(frame, k);
}

// The drop-current line follows the drop-current speed and ratio, as the drive holds them.
void ShowDropCurrentLabel(int block, const std::uint8_t *frame, ParameterForm &form) {
    const ParameterField &ratio = FieldOf(Id::kDropRatio);
    const ParameterField &rpm = FieldOf(Id::kDropRpm);
    if (BlockOfField(ratio) != block)
        return;
    form.dropCurrentLabel = DropCurrentLabelText(FloatFromBits(WordsOf(rpm, block, frame)),
                                                 PercentOf(FloatFromBits(WordsOf(ratio, block, frame))));
}

} // namespace

void DecodeParameterBlock(int block, const std::uint8_t *frame, ParameterForm &form) {
    for (const ParameterField &f : kParameterFields) {
        if (BlockOfField(f) != block)
            continue;
        const std::uint32_t value = WordsOf(f, block, frame);
        if (f.kind == FieldKind::kWorkMode) {
            form.workMode = WorkModeFromWord(static_cast<std::uint16_t>(value));
            continue;
        }
        form.Text(f) = f.encoding->text(value);
    }
    ShowDropCurrentLabel(block, frame, form);
}

void PutFieldValue(const ParameterField &field, std::uint32_t value, std::uint8_t *frame) {
    const int block = BlockOfField(field);
    if (block < 0)
        return;
    std::uint8_t *at = frame + 3 + 2 * IndexInBlock(field, block);
    if (IsPair(field))
        PutValue32Bytes(at, value);
    else
        PutWord(at, static_cast<std::uint16_t>(value));
}

std::uint32_t FieldValue(const ParameterField &field, const ParameterForm &form) {
    switch (field.kind) {
    case FieldKind::kText:
        return field.encoding->value(form.Text(field));
    case FieldKind::kWorkMode:
        return WorkModeWord(form.workMode);
    case FieldKind::kStoreCommand:
        break;
    }
    return kConfigStoreToFlash;
}

ParameterValues ValuesOf(const ParameterForm &form) {
    ParameterValues v;
    for (const ParameterField &f : kParameterFields)
        v[f.id] = FieldValue(f, form);
    return v;
}

const char *RefusalOf(const ParameterField &field, std::uint32_t value) {
    return field.accepts && !field.accepts(static_cast<std::uint16_t>(value)) ? field.refusal : nullptr;
}

} // namespace vexlor
