/*
 * Finds the fields in which a drive and a parameter file differ. FormAfterSave sends the file's
 * form through the save's encoding and the read's decoding, so that both sides are formatted
 * alike. With raw words at hand, CompareForms prefers them field by field and falls back to the
 * texts where a side has no usable word. CompareDriveWithFile reads the drive, settles which
 * device address the file is held to, and passes both sides on.
 */
#include "commission/form_compare.h"

#include "commission/parameter_file.h"
#include "commission/raw_words.h"
#include "drive/parameter_fields.h"
#include "drive/parameter_save.h"
#include "modbus/frame_buffer.h"

#include <algorithm>
#include <cstdio>

namespace vexlor {
namespace {

const char *Level(bool lowLevel) {
    return lowLevel ? kLowLevel : kHighLevel;
}
const char *Flag(bool on) {
    return on ? "true" : "false";
}

// The star takes the width from digits, so 5 with 4 digits gives "0x0005"; the longest result,
// "0x" and 8 digits, fits the buffer with its terminator.
std::string Hex(std::uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*x", digits, static_cast<unsigned>(value));
    return text;
}

// The work mode's differences control by control.
void WorkModeDifferences(const WorkModeControls &drive, const WorkModeControls &file,
                         std::vector<FieldDifference> &out) {
    // Each table entry points at a member of WorkModeControls, so one loop reads the same control
    // on both sides; trigger-level controls are worded as levels, the others as true or false.
    for (const WorkModeBit &b : kWorkModeBits) {
        const bool d = drive.*b.state, f = file.*b.state;
        if (d != f)
            out.push_back({std::string("workMode.") + b.fileKey, b.triggerLevel ? Level(d) : Flag(d),
                           b.triggerLevel ? Level(f) : Flag(f)});
    }
}

// One field whose words differ: both texts, and both words where the texts are the same.
void WordDifference(const ParameterField &f, const ParameterForm &drive, std::uint32_t driveValue,
                    const ParameterForm &file, std::uint32_t fileValue, std::vector<FieldDifference> &out) {
    // A text field of two registers needs 8 hex digits for its 32 bits; the other fields get 4.
    const int digits = f.kind == FieldKind::kText && f.encoding->registers == 2 ? 8 : 4;
    if (f.kind == FieldKind::kWorkMode) {
        // The size of out before the call tells whether any control differed; out may already hold
        // differences of earlier fields.
        const std::size_t before = out.size();
        WorkModeDifferences(drive.workMode, file.workMode, out);
        if (out.size() == before) // only bits that no control shows
            out.push_back({f.fileKey, Hex(driveValue, digits), Hex(fileValue, digits)});
        return;
    }
    std::string driveText = drive.Text(f), fileText = file.Text(f);
    // Equal texts would look like no difference at all, so the words that do differ are added to
    // both.
    if (driveText == fileText) {
        driveText += " (" + Hex(driveValue, digits) + ")";
        fileText += " (" + Hex(fileValue, digits) + ")";
    }
    out.push_back({f.fileKey, driveText, fileText});
}

} // namespace

ParameterForm FormAfterSave(const ParameterForm &form) {
    // Each block as a drive would send it back after the save, decoded by the read's own decoder;
    // registers that no field uses read as 0.
    ParameterForm out = form;
    for (int block = 0; block < kParameterBlockCount; ++block) {
        FrameBuffer reply;
        for (const ParameterField &f : kParameterFields)
            if (BlockOfField(f) == block)
                PutFieldValue(f, FieldValue(f, form), reply.data);
        DecodeParameterBlock(block, reply.data, out);
    }
    return out;
}

std::vector<FieldDifference> CompareForms(const ParameterForm &drive, const ParameterForm &file) {
    const ParameterForm saved = FormAfterSave(file);
    std::vector<FieldDifference> out;
    // Only text fields and, after them, the work mode are looked at here; fields of other kinds
    // drop out without a test of their own.
    for (const ParameterField &f : kParameterFields)
        if (f.kind == FieldKind::kText && drive.Text(f) != saved.Text(f))
            out.push_back({f.fileKey, drive.Text(f), saved.Text(f)});
    WorkModeDifferences(drive.workMode, saved.workMode, out);
    return out;
}

std::vector<FieldDifference> CompareForms(const ParameterForm &drive, const RegisterWords &driveWords,
                                          const ParameterForm &file, const RegisterWords *fileWords) {
    const ParameterForm saved = FormAfterSave(file);
    // Stays a default form when the file has no words; it is not read then, because fileValue is
    // left unset as well.
    const ParameterForm shown = fileWords ? FormOfWords(*fileWords) : ParameterForm{};
    std::vector<FieldDifference> out;
    for (const ParameterField &f : kParameterFields) {
        if (f.kind == FieldKind::kStoreCommand)
            continue;
        const auto driveValue = FieldWords(f, driveWords);
        std::optional<std::uint32_t> fileValue; // from a ?: with nullopt, GCC -Os warns of a read unset
        // A field whose text no longer shows its word, such as one edited after the read, keeps
        // fileValue empty and is compared by its text instead.
        if (fileWords && ShowsItsWords(f, file, shown))
            fileValue = FieldWords(f, *fileWords);
        if (driveValue && fileValue) {
            // The file's side is worded from shown, the form of its raw words, so that text and
            // word in the message belong together.
            if (*driveValue != *fileValue)
                WordDifference(f, drive, *driveValue, shown, *fileValue, out);
        } else if (f.kind == FieldKind::kWorkMode) {
            WorkModeDifferences(drive.workMode, saved.workMode, out);
        } else if (drive.Text(f) != saved.Text(f)) {
            out.push_back({f.fileKey, drive.Text(f), saved.Text(f)});
        }
    }
    return out;
}

DriveComparison CompareDriveWithFile(const DriveTarget &target, Reporter &reporter,
                                     const ParameterForm &fileForm,
                                     const std::optional<RegisterWords> &fileWords, ComparedAddress address) {
    DriveComparison comparison;
    const ParameterRead read = ReadParameters(target, reporter, SilentFirstBlock::kStop);
    comparison.blocks = read.blocks;
    comparison.read =
        std::all_of(read.blocks.begin(), read.blocks.end(), [](const ExchangeResult &r) { return r.ok(); });
    // Returning here leaves differences empty, which does not mean that the drive matches; callers
    // have to look at read first.
    if (!comparison.read)
        return comparison;
    ParameterForm drive;
    DecodeWords(read.words, drive);
    ParameterForm expected = fileForm;
    std::optional<RegisterWords> expectedWords = fileWords;
    // The text and the raw word are replaced together, since changing one alone would leave the
    // field at odds with its word. This relies on the device address being the first register of
    // the first block. Both are copies, so the caller's file data keeps its own address.
    if (address == ComparedAddress::kDrivesOwn) {
        expected.Text(ParameterId::kDeviceAddr) = std::to_string(target.slave);
        if (expectedWords)
            (*expectedWords)[kParameterBlocks[0].firstRegister] = static_cast<std::uint16_t>(target.slave);
    }
    comparison.differences =
        CompareForms(drive, read.words, expected, expectedWords ? &*expectedWords : nullptr);
    return comparison;
}

} // namespace vexlor
