// The register value converter on arbitrary text.
#include "console/value_converter.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    // The view carries no promise of a terminating zero, so each converter has to stop at its
    // length.
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    (void)vexlor::HexStrToInt(text);
    (void)vexlor::HexToFloat(text);
    (void)vexlor::FloatToHex(text);
    return 0;
}
