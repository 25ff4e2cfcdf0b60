// The integer and decimal text rules on arbitrary text.
#include "common/text_number.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    (void)vexlor::ParseInt(text);
    (void)vexlor::ParseDecimal(text);
    (void)vexlor::ParseFloat(text);
    return 0;
}
