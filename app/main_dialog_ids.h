/*
 * Gives names to the numbers by which the window's code addresses its controls and its status
 * timer. The values must agree with the dialog template, because the compiler cannot notice a
 * mismatch. No control may take 0, which the work-mode table and the tool-tip handler use for no
 * control.
 */
#pragma once
// Control IDs of the main window (dialog template 102), and its timer.

namespace vexlor::app {

constexpr int kMainDialogTemplateId = 102;

constexpr int kIdExit = 2;
// Its caption doubles as the port state: handlers compare it with the open and close captions to
// decide what to do.
constexpr int kIdOpenClose = 1000;
constexpr int kIdPortCombo = 1001;
constexpr int kIdReadParams = 1002;
constexpr int kIdCommAddr = 1003;
constexpr int kIdReceiveLine = 1004; // "接收码:" — good replies and status lines
constexpr int kIdDeviceAddr = 1005;
constexpr int kIdIndexer = 1006;
constexpr int kIdUpHigh = 1008;
constexpr int kIdUpLow = 1009;
constexpr int kIdReverseDirection = 1010;
constexpr int kIdHoldWhenStopped = 1011;
constexpr int kIdZeroHigh = 1012;
constexpr int kIdZeroLow = 1013;
constexpr int kIdDropRatio = 1014;
constexpr int kIdRunRpm = 1015;
constexpr int kIdHomeRpm = 1016;
constexpr int kIdHomeMaxSteps = 1017;
constexpr int kIdSwitchOffSteps = 1018;
constexpr int kIdSaveParams = 1019;
constexpr int kIdBaudCombo = 1020;
constexpr int kIdSendLine = 1021; // "发送码:" — every request
constexpr int kIdStateLine = 1022;
constexpr int kIdCurPosLine = 1023;
constexpr int kIdObjectPosLine = 1024;
constexpr int kIdHome = 1025;
constexpr int kIdStop = 1026;
constexpr int kIdPosition = 1027;
constexpr int kIdTargetPos = 1028;
constexpr int kIdForward = 1029;
constexpr int kIdReverse = 1030;
constexpr int kIdMoveSteps = 1031;
constexpr int kIdDriveBaud = 1032;
constexpr int kIdPolling = 1033;
constexpr int kIdChangeSpeed = 1034;
constexpr int kIdNewRpm = 1035;
constexpr int kIdStaticCurrent = 1036;
constexpr int kIdDropRpm = 1037;
constexpr int kIdRunRpmLabel = 1038;
constexpr int kIdHomeRpmLabel = 1039;
constexpr int kIdObjectRpmLine = 1040;
constexpr int kIdDropRatioLabel = 1041;
// Unlike 1008/1009 and 1012/1013, this pair is not adjacent: 1043 is a label, so the low button
// cannot be found by adding 1.
constexpr int kIdDwHigh = 1042;
constexpr int kIdSwitchOffStepsLabel = 1043;
constexpr int kIdDwLow = 1044;
constexpr int kIdHomingDwError = 1045;
constexpr int kIdHomingUpError = 1046;
constexpr int kIdLoadDefaults = 1047;
constexpr int kIdSendModbusCmd = 1048;
// Rewritten after a parameter read only if the block at index 2 succeeded.
constexpr int kIdDropRangeLine = 1054;

// The status timer: runs while a port is open and drives the status polling.
constexpr int kStatusTimerId = 3041;
// In milliseconds, so at most two ticks a second.
constexpr int kStatusTimerPeriodMs = 500;

} // namespace vexlor::app
