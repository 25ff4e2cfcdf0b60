#include "drive/parameter_fields.h"

#include "drive/parameter_codec.h"
#include "drive/parameter_save.h"
#include "drive/register_map.h"
#include "modbus/register_values.h"

namespace vexlor {

const FieldEncoding kLow8Encoding = {1, false,
                                     [](std::uint32_t v) { return Low8Text(static_cast<std::uint16_t>(v)); },
                                     [](std::string_view t) -> std::uint32_t { return Low8Register(t); }};
const FieldEncoding kU16Encoding = {
    1, false, [](std::uint32_t v) { return Unsigned16Text(static_cast<std::uint16_t>(v)); },
    [](std::string_view t) -> std::uint32_t { return Low16Register(t); }};
const FieldEncoding kI16Encoding = {
    1, false, [](std::uint32_t v) { return Signed16Text(static_cast<std::uint16_t>(v)); },
    [](std::string_view t) -> std::uint32_t { return Low16Register(t); }};
const FieldEncoding kI32Encoding = {2, false,
                                    [](std::uint32_t v) { return Int32Text(HighWord(v), LowWord(v)); },
                                    [](std::string_view t) { return Int32Value(t); }};
const FieldEncoding kFloatEncoding = {2, true, [](std::uint32_t v) { return SpeedText(FloatFromBits(v)); },
                                      [](std::string_view t) { return FloatBits(SpeedValue(t)); }};
const FieldEncoding kPercentEncoding = {2, true,
                                        [](std::uint32_t v) { return PercentText(FloatFromBits(v)); },
                                        [](std::string_view t) { return FloatBits(PercentValue(t)); }};

namespace {

using F = ParameterForm;
constexpr FieldKind kText = FieldKind::kText;

// Literals, so that the table below is complete before any code runs.
constexpr char kIndexerRefused[] = "Indexer Must:1 2 4 8 16 32 64 128";
constexpr char kDriveBaudRefused[] = "baud rate Must:2400 4800 9600 19200 38400";

} // namespace

const char *const kIndexerRefusedText = kIndexerRefused;
const char *const kDriveBaudRefusedText = kDriveBaudRefused;

// The failure texts keep their double and trailing blanks: they are what the operator has always seen.
const ParameterField kParameterFields[kParameterFieldCount] = {
    // kind, register, encoding, member, integer copy, box, label, unit, file key,
    //   save step, reply time-out, retry pause, check, refusal, failure message
    {kText, 3000, &kLow8Encoding, &F::m_strDeviceAddr, nullptr, 1005, "device address", nullptr, "deviceAddr",
     1, 1000, 500, nullptr, nullptr, "Failed to Set Device Addr"},
    {kText, 3001, &kU16Encoding, &F::m_strIndexer, &F::m_nIndexer, 1006, "step subdivision", nullptr,
     "indexer", 2, 1000, 500, IsAcceptedIndexer, kIndexerRefused, "Failed to Set  Indexer"},
    {FieldKind::kWorkMode, 3002, nullptr, nullptr, nullptr, 0, "work mode", nullptr, "workMode", 3, 1000, 500,
     nullptr, nullptr, "Failed to Set  Work Mode"},
    {kText, 3003, &kU16Encoding, &F::m_strDriveBaud, nullptr, 1032, "baud rate", nullptr, "driveBaud", 4,
     1000, 500, IsAcceptedDriveBaud, kDriveBaudRefused, "Failed to Set baud rate"},
    {kText, 3010, &kI32Encoding, &F::m_strHomeMaxSteps, nullptr, 1017, "maximum homing steps", nullptr,
     "homeMaxSteps", 5, 1000, 200, nullptr, nullptr, "Failed to Set Maximum distance Setps"},
    {kText, 3014, &kI32Encoding, &F::m_strSwitchOffSteps, nullptr, 1018, "zero-switch release steps", nullptr,
     "switchOffSteps", 6, 1000, 200, nullptr, nullptr, "Failed to Set Switch off Setps"},
    {kText, 3020, &kI16Encoding, &F::m_strStaticCurrent, nullptr, 1036, "static current ratio", nullptr,
     "staticCurrent", 7, 1000, 500, nullptr, nullptr, "Failed to cur Rata"},
    {kText, 3025, &kPercentEncoding, &F::m_strDropRatio, nullptr, 1014, "drop-current ratio", "%",
     "dropRatio", 10, 3000, 1000, nullptr, nullptr, "Failed drop Current "},
    {kText, 3027, &kFloatEncoding, &F::m_strDropRpm, nullptr, 1037, "drop-current speed", "rpm", "dropRpm",
     11, 3000, 1000, nullptr, nullptr, "Failed droprpm "},
    {kText, 3036, &kFloatEncoding, &F::m_strHomeRpm, nullptr, 1016, "homing speed", "rpm", "homeRpm", 8, 3000,
     1000, nullptr, nullptr, "Failed to home rpm "},
    {kText, 3038, &kFloatEncoding, &F::m_strRunRpm, nullptr, 1015, "start-up run speed", "rpm", "runRpm", 9,
     3000, 1000, nullptr, nullptr, "Failed default run rpm "},
    {FieldKind::kStoreCommand, kRegConfigCommand, nullptr, nullptr, nullptr, 0, "store in flash", nullptr,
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

const ParameterField *FieldOfMember(std::string ParameterForm::*member) {
    for (const ParameterField &f : kParameterFields)
        if (f.member == member)
            return &f;
    return nullptr;
}

// Label 1054 follows the drop-current speed and ratio, as the drive holds them.
void ShowDropCurrentLabel(int block, const std::uint8_t *frame, ParameterForm &form) {
    const ParameterField *ratio = FieldOfMember(&F::m_strDropRatio);
    const ParameterField *rpm = FieldOfMember(&F::m_strDropRpm);
    if (BlockOfField(*ratio) != block)
        return;
    form.dropCurrentLabel = DropCurrentLabelText(FloatFromBits(WordsOf(*rpm, block, frame)),
                                                 PercentOf(FloatFromBits(WordsOf(*ratio, block, frame))));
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
        form.*f.member = f.encoding->text(value);
        if (f.integerCopy)
            form.*f.integerCopy = static_cast<int>(value);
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
        return field.encoding->value(form.*field.member);
    case FieldKind::kWorkMode:
        return WorkModeWord(form.workMode);
    case FieldKind::kStoreCommand:
        break;
    }
    return kConfigStoreToFlash;
}

} // namespace vexlor
