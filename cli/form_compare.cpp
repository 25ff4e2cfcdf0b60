/*
 * Lists the fields in which a drive's parameters differ from what saving a file would leave on it.
 * CompareForms first sends the file's form through FormAfterSave, which encodes and decodes it
 * like a drive's reply, so the file's own spelling of a value does not count as a difference. The
 * drive's form is compared as it comes.
 */
#include "cli/form_compare.h"

#include "cli/parameter_file.h"
#include "drive/parameter_fields.h"
#include "drive/parameter_save.h"
#include "modbus/frame_buffer.h"

namespace vexlor::cli {
namespace {

const char *Level(bool lowLevel) {
    return lowLevel ? kLowLevel : kHighLevel;
}
const char *Flag(bool on) {
    return on ? "true" : "false";
}

} // namespace

ParameterForm FormAfterSave(const ParameterForm &form) {
    // Each block as a drive would send it back after the save, decoded by the read's own decoder;
    // registers that no field uses read as 0.
    ParameterForm out = form;
    // Values are taken from form, not from out, so a block decoded earlier cannot feed a later
    // one. What the decoder does not set keeps the value copied from form.
    for (int block = 0; block < kParameterBlockCount; ++block) {
        FrameBuffer reply;
        for (const ParameterField &f : kParameterFields)
            if (BlockOfField(f) == block)
                PutFieldValue(f, SaveStepValueOf(f.saveStep, form).value, reply.data);
        DecodeParameterBlock(block, reply.data, out);
    }
    return out;
}

std::vector<FieldDifference> CompareForms(const ParameterForm &drive, const ParameterForm &file) {
    const ParameterForm saved = FormAfterSave(file);
    std::vector<FieldDifference> out;
    for (const ParameterField &f : kParameterFields)
        if (f.kind == FieldKind::kText && drive.*f.member != saved.*f.member)
            out.push_back({f.fileKey, drive.*f.member, saved.*f.member});
    // Switches and flags are compared as booleans and become words only for the report.
    for (const auto &s : kSwitchFields)
        if (drive.workMode.*s.lowLevel != saved.workMode.*s.lowLevel)
            out.push_back({std::string("workMode.") + s.key, Level(drive.workMode.*s.lowLevel),
                           Level(saved.workMode.*s.lowLevel)});
    for (const auto &f : kFlagFields)
        if (drive.workMode.*f.flag != saved.workMode.*f.flag)
            out.push_back({std::string("workMode.") + f.key, Flag(drive.workMode.*f.flag),
                           Flag(saved.workMode.*f.flag)});
    return out;
}

} // namespace vexlor::cli
