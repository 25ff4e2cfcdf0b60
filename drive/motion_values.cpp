#include "drive/motion_values.h"

#include "common/text_number.h"
#include "modbus/register_values.h"

namespace vexlor {

ValueBytes ValueBytesOf(std::uint32_t value) {
    ValueBytes bytes{};
    PutValue32Bytes(bytes.data(), value);
    return bytes;
}

ValueBytes IntegerTextBytes(std::string_view text) {
    return ValueBytesOf(static_cast<std::uint32_t>(ParseInt(text)));
}

ValueBytes FloatTextBytes(std::string_view text) {
    return ValueBytesOf(FloatBits(ParseFloat(text)));
}

} // namespace vexlor
