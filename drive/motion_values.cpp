#include "drive/motion_values.h"

#include "common/text_number.h"
#include "drive/parameter_codec.h"

namespace vexlor {

ValueBytes ValueBytesOf(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
            static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

ValueBytes IntegerTextBytes(std::string_view text) {
    return ValueBytesOf(static_cast<std::uint32_t>(ParseInt(text)));
}

ValueBytes FloatTextBytes(std::string_view text) {
    return ValueBytesOf(FloatBits(ParseFloat(text)));
}

} // namespace vexlor
