#pragma once
// The texts and control states that the operator procedures work on: the main window's fourteen edit
// box members, the work-mode controls, label 1054 and the step subdivision. The GUI fills it from its
// controls (data exchange) and puts it back; the CLI fills it from options and JSON.

#include "drive/parameter_codec.h"
#include "drive/work_mode.h"

#include <string>

namespace vexlor {

struct ParameterForm {
    std::string m_strCommAddr;       // 1003 "通信地址": slave address of every request
    std::string m_strDeviceAddr;     // 1005 "设备地址"          register 3000
    std::string m_strIndexer;        // 1006 "步进细分"          3001
    std::string m_strDriveBaud;      // 1032 "波特率"            3003
    std::string m_strHomeMaxSteps;   // 1017 "找零最多步数"       3010-3011
    std::string m_strSwitchOffSteps; // 1018 "零位开关脱落步数"   3014-3015
    std::string m_strStaticCurrent;  // 1036 "静态电流比"         3020
    std::string m_strDropRatio;      // 1014 "运行降流比30%-100%" 3025-3026, whole percent
    std::string m_strDropRpm;        // 1037 "降电流Rpm"          3027-3028
    std::string m_strHomeRpm;        // 1016 "找零速度[rpm]"      3036-3037
    std::string m_strRunRpm;         // 1015 "开机运行速度[rpm]"  3038-3039
    std::string m_strTargetPos;      // 1028, position command
    std::string m_strMoveSteps;      // 1031, forward and reverse commands
    std::string m_strNewRpm;         // 1035, change-speed command
    WorkModeControls workMode;       // 1008/1009, 1042/1044, 1012/1013, 1010, 1011, 1045, 1046
    std::string dropCurrentLabel = kDropCurrentLabelTemplate; // label 1054
    int m_nIndexer = 0;                                       // integer copy of the step subdivision
};

// The form's texts that are no configuration field (those are the rows of drive/parameter_fields.h):
// the slave address and the three command values, with the main window's edit boxes that show them.
struct CommandText {
    int controlId;
    std::string ParameterForm::*member;
};
inline constexpr CommandText kCommandTexts[] = {
    {1003, &ParameterForm::m_strCommAddr},
    {1028, &ParameterForm::m_strTargetPos},
    {1031, &ParameterForm::m_strMoveSteps},
    {1035, &ParameterForm::m_strNewRpm},
};

} // namespace vexlor
