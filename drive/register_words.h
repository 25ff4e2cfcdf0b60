#pragma once
// The words of the drive's configuration registers exactly as a read found them. The form shows them
// rounded (one decimal, whole percent, the low byte of the address, only the work-mode bits it has
// controls for); a backup keeps the words as well, so that a restore writes back exactly what the drive
// held, NaN and all.

#include "drive/parameter_fields.h"

#include <cstdint>
#include <map>
#include <optional>

namespace vexlor {

// Register number -> word. A read puts in the registers of every block that answered.
using RegisterWords = std::map<std::uint16_t, std::uint16_t>;

// Whether words holds every register of the four read blocks (3000-3003, 3010-3020, 3025-3028,
// 3036-3039).
bool HoldsEveryBlock(const RegisterWords &words);

// The field's value in words: its register, or its pair joined high word first; nothing when a
// register is missing or the field has none (the store command).
std::optional<std::uint32_t> FieldWords(const ParameterField &field, const RegisterWords &words);

// Puts the block's registers (0..3) of a good reply frame into words.
void PutBlockWords(int block, const std::uint8_t *frame, RegisterWords &words);

// The form a read shows for these words: every block whose registers are all in words is decoded
// into form (the other fields are left as they are).
void DecodeWords(const RegisterWords &words, ParameterForm &form);

} // namespace vexlor
