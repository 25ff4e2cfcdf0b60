#pragma once
// The register value converter: four hexadecimal bytes, most significant first, to a single-precision
// float and back. Pure text-to-text functions; the console dialog only moves the texts in and out.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vexlor {

// One token read as a signed hexadecimal number: optional sign, then digits 0-9, a-f, A-F, accumulated
// in 32 bits (from the ninth digit on the leading digits fall out). An empty token or a sign alone gives
// -1; any other character gives -2 at once. The caller cannot tell these from the tokens -1 and -2.
std::int32_t HexStrToInt(std::string_view token);

// The result of the hexadecimal-to-float conversion, with the tokens that were not hexadecimal numbers
// (empty tokens, a sign alone, other characters), so the console can tell the operator.
struct HexToFloatResult {
    std::string floatText;     // "%0.2f" of the value
    std::uint32_t pattern = 0; // the 32-bit pattern assembled from the tokens
    std::vector<std::string> badTokens;
};

// Splits the text at spaces (a run of spaces counts as one), takes at most four tokens, and makes each
// token's low 8 bits one byte of the pattern, the first byte most significant; fewer than four tokens
// end up in the low-order bytes. A bad token counts as the low byte of HexStrToInt's result (ff for an
// empty token or a sign alone, fe for another character).
HexToFloatResult HexToFloat(std::string_view hexText);

// The decimal text rounded to single precision, as "%02x %02x %02x %02x", most significant first.
std::string FloatToHex(std::string_view floatText);

} // namespace vexlor
