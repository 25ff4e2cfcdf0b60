#include "cli/form_compare.h"

#include "cli/parameter_file.h"
#include "drive/parameter_codec.h"
#include "drive/parameter_read.h"
#include "drive/parameter_save.h"
#include "drive/register_map.h"
#include "modbus/frame_buffer.h"

namespace vexlor::cli {
namespace {

// A function 03 reply frame carrying the given register words, for the read's own decoders.
struct ReplyFrame {
    FrameBuffer buffer;
    int words = 0;
    void Put(std::uint16_t word) {
        buffer.data[3 + 2 * words] = static_cast<std::uint8_t>(word >> 8);
        buffer.data[4 + 2 * words] = static_cast<std::uint8_t>(word);
        ++words;
    }
    void Put32(std::uint32_t value) {
        Put(HighWord(value));
        Put(LowWord(value));
    }
    void Skip(int count) {
        for (int i = 0; i < count; ++i)
            Put(0);
    }
};

std::uint32_t Step(int number, const ParameterForm &form) {
    return SaveStepValueOf(number, form).value;
}
std::uint16_t Step16(int number, const ParameterForm &form) {
    return static_cast<std::uint16_t>(Step(number, form));
}

const char *Level(bool lowLevel) {
    return lowLevel ? kLowLevel : kHighLevel;
}
const char *Flag(bool on) {
    return on ? "true" : "false";
}

} // namespace

ParameterForm FormAfterSave(const ParameterForm &form) {
    ParameterForm out = form;
    ReplyFrame block1; // 3000-3003: save steps 1, 2, 3, 4
    block1.Put(Step16(1, form));
    block1.Put(Step16(2, form));
    block1.Put(Step16(3, form));
    block1.Put(Step16(4, form));
    DecodeBlock1(block1.buffer.data, out);
    ReplyFrame block2; // 3010-3020: steps 5, 6, 7
    block2.Put32(Step(5, form));
    block2.Skip(2);
    block2.Put32(Step(6, form));
    block2.Skip(4);
    block2.Put(Step16(7, form));
    DecodeBlock2(block2.buffer.data, out);
    ReplyFrame block3; // 3025-3028: steps 10, 11
    block3.Put32(Step(10, form));
    block3.Put32(Step(11, form));
    DecodeBlock3(block3.buffer.data, out);
    ReplyFrame block4; // 3036-3039: steps 8, 9
    block4.Put32(Step(8, form));
    block4.Put32(Step(9, form));
    DecodeBlock4(block4.buffer.data, out);
    return out;
}

std::vector<FieldDifference> CompareForms(const ParameterForm &drive, const ParameterForm &file) {
    const ParameterForm saved = FormAfterSave(file);
    std::vector<FieldDifference> out;
    for (const auto &f : kFormFields)
        if (drive.*f.member != saved.*f.member)
            out.push_back({f.key, drive.*f.member, saved.*f.member});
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
