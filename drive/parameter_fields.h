#pragma once
// The drive's configuration as one table: a row per field, with everything the tool knows about it:
// its registers and read block, how its text and its register value convert, its names in listings
// and parameter files, and its step of the save (reply time-out, retry pause, check, messages). The
// read's block decoders, the save's twelve steps, the shell's listing, parameter files and compare all
// walk this table; a new field is one row here (and, in the window, one row of its binding table).
//
// Beside it the parameter form: the fields as texts, as the operator sees and types them.

#include "drive/parameter_codec.h"
#include "drive/work_mode.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vexlor {

// How a field's registers and its text convert (drive/parameter_codec.h has the rules).
struct FieldEncoding {
    int registers;                                 // 1, or 2 for a 32-bit pair (high word first)
    bool decimal;                                  // the text is a decimal number, else a whole number
    std::string (*text)(std::uint32_t value);      // the register (or the joined pair) as the read shows it
    std::uint32_t (*value)(std::string_view text); // the text as the save writes it
    // Whether the save may write the text: a number of the field's kind (whole, or decimal with a point)
    // that the register holds without wrapping, blanks around it aside. A whole number lies in
    // [minimum, maximum]; a decimal one stays finite in single precision.
    bool (*holds)(std::string_view text);
    std::int64_t minimum; // whole numbers only
    std::int64_t maximum;
};
extern const FieldEncoding kLow8Encoding;    // low 8 bits shown unsigned; a text writes its low 8 bits
extern const FieldEncoding kU16Encoding;     // shown unsigned; a text writes its low 16 bits
extern const FieldEncoding kI16Encoding;     // shown signed; a text writes its low 16 bits
extern const FieldEncoding kI32Encoding;     // a signed 32-bit pair
extern const FieldEncoding kFloatEncoding;   // a single-precision pair, shown with one decimal
extern const FieldEncoding kPercentEncoding; // a fraction as a float pair, shown as whole percent

// The fields, in register order: the row of each in kParameterFields.
enum class ParameterId {
    kDeviceAddr,     // 3000
    kIndexer,        // 3001, the step subdivision
    kWorkMode,       // 3002
    kDriveBaud,      // 3003, the drive's own baud rate
    kHomeMaxSteps,   // 3010-3011
    kSwitchOffSteps, // 3014-3015
    kStaticCurrent,  // 3020
    kDropRatio,      // 3025-3026, a fraction shown as whole percent
    kDropRpm,        // 3027-3028
    kHomeRpm,        // 3036-3037
    kRunRpm,         // 3038-3039
    kStoreCommand,   // 4002 := 0
};

enum class FieldKind {
    kText,         // a typed text, converted by encoding
    kWorkMode,     // the work-mode word of the switch and option settings (form.workMode)
    kStoreCommand, // the store-in-flash command: no form field, the value 0 into 4002
};

struct ParameterField {
    ParameterId id;
    FieldKind kind;
    std::uint16_t firstRegister;
    const FieldEncoding *encoding;      // kText only
    const char *label;                  // plain name: save progress and listings ("device address")
    const char *unit;                   // shown after the label in listings ("rpm"), or null
    const char *fileKey;                // name in parameter files ("deviceAddr"), null for none
    int saveStep;                       // 1..12, the order in which the save writes
    int replyTimeoutMs;                 // 1000 or 3000
    int retryPauseMs;                   // 200, 500 or 1000
    bool (*accepts)(std::uint16_t reg); // the save's check before writing, or null for none
    const char *refusal;                // the check's message when it refuses the value
    const char *failureText;            // the message after three failed attempts
};

constexpr int kParameterFieldCount = 12;
// In register order, which is the order of the read, listings, files and compare; row i has the id i.
extern const ParameterField kParameterFields[kParameterFieldCount];

inline const ParameterField &FieldOf(ParameterId id) {
    return kParameterFields[static_cast<int>(id)];
}

// The parameter form: the text of each kText field, the work-mode settings, and the drop-current line
// that follows from the drop-current speed and ratio. The window fills it from its controls and shows
// it; the shell fills it from parameter files.
struct ParameterForm {
    std::array<std::string, kParameterFieldCount> texts; // by row; empty for the work mode and store command
    WorkModeControls workMode;
    std::string dropCurrentLabel = kDropCurrentLabelTemplate;

    std::string &Text(ParameterId id) { return texts[static_cast<std::size_t>(id)]; }
    const std::string &Text(ParameterId id) const { return texts[static_cast<std::size_t>(id)]; }
    std::string &Text(const ParameterField &f) { return Text(f.id); }
    const std::string &Text(const ParameterField &f) const { return Text(f.id); }
};

// The four read blocks (3000 x4, 3010 x11, 3025 x4, 3036 x4), in the order they are sent. Every field
// but the store command lies in one of them.
struct ReadBlock {
    std::uint16_t firstRegister;
    std::uint16_t count;
};
constexpr int kParameterBlockCount = 4;
inline constexpr ReadBlock kParameterBlocks[kParameterBlockCount] = {
    {3000, 4}, {3010, 11}, {3025, 4}, {3036, 4}};

// The operator's message for a text that its field cannot take (FieldEncoding::holds): the field by
// caption (the window's label, or the listing label), the text, and the numbers the field takes.
std::string RefusedTextMessage(const ParameterField &field, std::string_view caption, std::string_view text);

// The field written by save step number (1..12); a number outside gives step 1.
const ParameterField &FieldOfSaveStep(int number);

// The read block (0..3) that holds the field's registers, or -1 (the store command).
int BlockOfField(const ParameterField &field);

// The field's label for listings: the label, and the unit in brackets when it has one
// ("drop-current speed [rpm]").
std::string ListingLabel(const ParameterField &field);

// Decodes a good reply frame of block (0..3) into the form: every field of the block from its words,
// and the drop-current line after block 3. frame holds the whole reply.
void DecodeParameterBlock(int block, const std::uint8_t *frame, ParameterForm &form);

// Puts value (a register, or the 32-bit value of a pair) into a reply frame of the field's block at the
// field's registers, as a drive holding it would send it; the inverse of DecodeParameterBlock's reading.
// frame holds a whole reply of that block; the store command (no block) puts nothing.
void PutFieldValue(const ParameterField &field, std::uint32_t value, std::uint8_t *frame);

// The value a save writes for the field from the form: a register value, or the 32-bit value of a pair.
std::uint32_t FieldValue(const ParameterField &field, const ParameterForm &form);

// The configuration as values, as the save writes them: one per row of kParameterFields, a register or
// the 32-bit value of a pair (high word first on the wire); the store command's is 0.
struct ParameterValues {
    std::array<std::uint32_t, kParameterFieldCount> values{};

    std::uint32_t &operator[](ParameterId id) { return values[static_cast<std::size_t>(id)]; }
    std::uint32_t operator[](ParameterId id) const { return values[static_cast<std::size_t>(id)]; }
};

// Every field's value from the form's texts and work mode (FieldValue).
ParameterValues ValuesOf(const ParameterForm &form);

// The field's check of a value before the save writes it: the check's message when it refuses the
// value (a subdivision or drive baud rate outside its list), else nullptr.
const char *RefusalOf(const ParameterField &field, std::uint32_t value);

} // namespace vexlor
