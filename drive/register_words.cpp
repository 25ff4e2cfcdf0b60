#include "drive/register_words.h"

#include "modbus/frame_buffer.h"
#include "modbus/register_values.h"

namespace vexlor {
namespace {

bool HoldsBlock(int block, const RegisterWords &words) {
    const ReadBlock &b = kParameterBlocks[block];
    for (int k = 0; k < b.count; ++k)
        if (!words.count(static_cast<std::uint16_t>(b.firstRegister + k)))
            return false;
    return true;
}

} // namespace

bool HoldsEveryBlock(const RegisterWords &words) {
    for (int b = 0; b < kParameterBlockCount; ++b)
        if (!HoldsBlock(b, words))
            return false;
    return true;
}

std::optional<std::uint32_t> FieldWords(const ParameterField &field, const RegisterWords &words) {
    if (field.kind == FieldKind::kStoreCommand)
        return std::nullopt;
    const auto high = words.find(field.firstRegister);
    if (high == words.end())
        return std::nullopt;
    if (field.kind != FieldKind::kText || field.encoding->registers == 1)
        return high->second;
    const auto low = words.find(static_cast<std::uint16_t>(field.firstRegister + 1));
    if (low == words.end())
        return std::nullopt;
    return JoinWords(high->second, low->second);
}

void PutBlockWords(int block, const std::uint8_t *frame, RegisterWords &words) {
    const ReadBlock &b = kParameterBlocks[block];
    for (int k = 0; k < b.count; ++k)
        words[static_cast<std::uint16_t>(b.firstRegister + k)] = ReplyWord(frame, k);
}

void DecodeWords(const RegisterWords &words, ParameterForm &form) {
    for (int block = 0; block < kParameterBlockCount; ++block) {
        if (!HoldsBlock(block, words))
            continue;
        const ReadBlock &b = kParameterBlocks[block];
        FrameBuffer reply; // the reply a drive holding these words would send
        for (int k = 0; k < b.count; ++k)
            PutWord(reply.data + 3 + 2 * k, words.at(static_cast<std::uint16_t>(b.firstRegister + k)));
        DecodeParameterBlock(block, reply.data, form);
    }
}

} // namespace vexlor
