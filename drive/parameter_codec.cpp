#include "drive/parameter_codec.h"

#include "common/text_number.h"
#include "drive/format_text.h"

#include <climits>
#include <cmath>

namespace vexlor {

const char *const kDropCurrentLabelTemplate = "有效降电流速度范围:0-降电流Rpm";

std::string Low8Text(std::uint16_t reg) {
    return FormatText("%d", reg & 0xFF);
}
std::uint16_t Low8Register(std::string_view text) {
    return ParseLow8(text);
}

std::string Unsigned16Text(std::uint16_t reg) {
    return FormatText("%d", static_cast<int>(reg));
}
std::string Signed16Text(std::uint16_t reg) {
    return FormatText("%d", static_cast<std::int16_t>(reg));
}
std::uint16_t Low16Register(std::string_view text) {
    return ParseLow16(text);
}

std::string Int32Text(std::uint16_t high, std::uint16_t low) {
    return FormatText("%d", static_cast<std::int32_t>(JoinWords(high, low)));
}
std::uint32_t Int32Value(std::string_view text) {
    return static_cast<std::uint32_t>(ParseInt(text));
}

bool IsAcceptedIndexer(std::uint16_t reg) {
    return reg == 1 || reg == 2 || reg == 4 || reg == 8 || reg == 16 || reg == 32 || reg == 64 || reg == 128;
}
bool IsAcceptedDriveBaud(std::uint16_t reg) {
    return reg == 2400 || reg == 4800 || reg == 9600 || reg == 19200 || reg == 38400;
}

int PercentOf(float fraction) {
    const float product = fraction * 100.0f; // single precision, as the drive's own display computes it
    if (std::isnan(product))
        return 0;
    const double nearest = std::round(static_cast<double>(product));
    if (nearest >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (nearest <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(nearest);
}

std::string PercentText(float fraction) {
    return FormatText("%d", PercentOf(fraction));
}

float PercentValue(std::string_view text) {
    return static_cast<float>(static_cast<double>(ParseFloat(text)) / 100.0);
}

std::string SpeedText(float rpm) {
    return FormatText("%.1f", static_cast<double>(rpm));
}
float SpeedValue(std::string_view text) {
    return ParseFloat(text);
}

std::string DropCurrentLabelText(float dropRpm, int percent) {
    return FormatText("降电流:在0-%.1fRpm按扭矩曲线%%%d扭矩输出", static_cast<double>(dropRpm), percent);
}

} // namespace vexlor
