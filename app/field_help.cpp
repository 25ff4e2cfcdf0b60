/*
 * Finds a control's tip by scanning a constant table, and tests two field texts to decide whether
 * the send line is cleared.
 */
#include "app/field_help.h"

#include "app/main_dialog_ids.h"
#include "common/text_number.h"

#include <array>

namespace vexlor::app {
namespace {

struct Tip {
    int controlId;
    const char *text;
};

// The count must match the entries: an extra one fails to compile, a missing one leaves a tip with
// ID 0 and null text.
constexpr std::array<Tip, 9> kTips{{
    {kIdReverseDirection, "方向反置:让电机当前的运行方向相反,目的是保持所有电机线一致接法,软件调整电机方向"},
    {kIdHoldWhenStopped, "空闲使能:电机不运动的时候，是否锁机"},
    {kIdZeroHigh, "高电平触发:PNP零点信号高电平触发"},
    {kIdZeroLow, "低电平触发:PNP零点信号低电平触发"},
    {kIdChangeSpeed, "变速rpm:当前电机运行时，改变新的速度运行;按电机步距角1.8°计算的"},
    {kIdRunRpmLabel, "默认运行速度"},
    {kIdHomeRpmLabel, "找零速度:找零位开关用的速度"},
    {kIdStop, "停止: 随时可按F12, 读取或保存参数时也会立即发送"},
    {kIdSwitchOffStepsLabel,
     "脱落步数:当复位的时候，另外开关信号有效,往正方向走的步数,如果走完，还发现光电开关信号有效，则报错"},
}};

// The subdivisions this check knows; it takes 256, although the save accepts 128 at most.
constexpr std::array<std::int32_t, 9> kSubdivisions{1, 2, 4, 8, 16, 32, 64, 128, 256};

} // namespace

const char *ToolTipTextFor(int controlId) {
    for (const Tip &tip : kTips)
        if (tip.controlId == controlId)
            return tip.text;
    return nullptr;
}

bool HomingFocusClearsSendLine(std::string_view indexerText, std::string_view homeRpmText) {
    const float speed = ParseFloat(homeRpmText);
    const std::int32_t n = ParseInt(indexerText);
    // An unlisted subdivision such as 3 or 0 gives false whatever the speed; 16 with 60.5 gives
    // 968, hence true.
    for (const std::int32_t s : kSubdivisions)
        if (s == n)
            return static_cast<float>(n) * speed != 0.0f;
    return false;
}

} // namespace vexlor::app
