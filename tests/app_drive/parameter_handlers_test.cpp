// Buttons 1002 "读取参数", 1019 "保存参数" and 1047 "导入默认参数" against the simulator: what the form
// shows, which buttons are enabled, the messages, and what reached the drive.
#include "app/main_dialog_ids.h"
#include "tests/app_drive/drive_window_fixture.h"
#include "tests/support/drive_peer.h"
#include "tests/support/sim_process.h"
#include "ui/event_loop.h"
#include "ui/test_input.h"

#include <filesystem>

namespace vexlor::app::test {
namespace {

const char *const kSaved =
    "The parameter is written successfully. If you change the address or baud rate, restart the device";
const char *const kReadStatusLine2 = "2  1[length<3]  2[LRC] 3[length erro]";
const char *const kReadStatusLine1 = "1  1[length<3]  2[LRC] 3[length erro]";
const char *const kWriteStatusLine1 = "1  1[length < 3]  2[LRC] 3[length  erro]";

using ParameterHandlerTest = DriveWindowTest;

TEST_F(ParameterHandlerTest, ReadFillsTheFormFromTheFactorySet) {
    OpenOnSimulator();
    EXPECT_FALSE(Enabled(kIdSaveParams)) << "a form is read before it can be saved";
    Click(kIdReadParams);

    EXPECT_EQ(Text(kIdDeviceAddr), "1");
    EXPECT_EQ(Text(kIdIndexer), "16");
    EXPECT_EQ(dialog->m_nIndexer, 16);
    EXPECT_EQ(Text(kIdDriveBaud), "9600");
    EXPECT_EQ(Text(kIdHomeMaxSteps), "200000");
    EXPECT_EQ(Text(kIdSwitchOffSteps), "3200");
    EXPECT_EQ(Text(kIdStaticCurrent), "50");
    EXPECT_EQ(Text(kIdDropRatio), "70");
    EXPECT_EQ(Text(kIdDropRpm), "300.0");
    EXPECT_EQ(Text(kIdHomeRpm), "60.0");
    EXPECT_EQ(Text(kIdRunRpm), "120.0");
    EXPECT_EQ(Text(kIdDropRangeLine), "降电流:在0-300.0Rpm按扭矩曲线%70扭矩输出");
    // Work mode 0: every high-level button, hold when stopped, nothing else.
    for (int id : {kIdUpHigh, kIdDwHigh, kIdZeroHigh, kIdHoldWhenStopped})
        EXPECT_TRUE(Checked(id)) << id;
    for (int id : {kIdUpLow, kIdDwLow, kIdZeroLow, kIdReverseDirection, kIdHomingDwError, kIdHomingUpError})
        EXPECT_FALSE(Checked(id)) << id;
    // The echo lines show the last block: registers 3036-3039.
    EXPECT_EQ(Text(kIdSendLine), "发送功能码[03]: 01 03 0b dc 00 04 87 d7");
    EXPECT_EQ(Text(kIdReceiveLine).rfind("返回03[13]: 01 03 08 42 70 00 00 42 f0 00 00", 0), 0u)
        << Text(kIdReceiveLine);
    EXPECT_TRUE(Enabled(kIdSaveParams));
    EXPECT_TRUE(Enabled(kIdReadParams));
    EXPECT_TRUE(dialog->IsTimerRunning(kStatusTimerId));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(ReceivedFrames(),
              (std::vector<std::string>{"01 03 0b b8 00 04 c6 08", "01 03 0b c2 00 0b a7 d5",
                                        "01 03 0b d1 00 04 16 14", "01 03 0b dc 00 04 87 d7"}));
}

// The clicked button is disabled while it works; the keyboard focus comes back to it afterwards, so
// Enter reads again instead of ending the program from an edit box.
TEST_F(ParameterHandlerTest, KeyboardFocusComesBackToTheReadButton) {
    OpenOnSimulator();
    ui::test::Focus(*dialog, kIdReadParams);
    Click(kIdReadParams);
    EXPECT_EQ(dialog->GetFocusedItemId(), kIdReadParams);
    ui::test::Press(*dialog, ui::test::Key::Enter);
    EXPECT_EQ(ReceivedFrames().size(), 8u);
    EXPECT_TRUE(messages.empty());

    Click(kIdPolling);
    ui::test::Focus(*dialog, kIdReadParams);
    Click(kIdReadParams);
    EXPECT_EQ(messages, std::vector<std::string>{"Pause Scan"});
    EXPECT_EQ(dialog->GetFocusedItemId(), kIdReadParams);
}

TEST_F(ParameterHandlerTest, AFailedBlockLeavesItsControlsAsTheyWere) {
    OpenOnSimulator();
    Type(kIdDeviceAddr, "typed");
    Fault("badcrc:count=1"); // block 1 (3000-3003) only
    Click(kIdReadParams);

    EXPECT_EQ(Text(kIdDeviceAddr), "typed");
    EXPECT_EQ(Text(kIdIndexer), "");
    EXPECT_EQ(Text(kIdDriveBaud), "");
    EXPECT_EQ(dialog->m_nIndexer, 0);
    // No radio button of a pair was set, as the template leaves them.
    for (int id : {kIdUpHigh, kIdUpLow, kIdDwHigh, kIdDwLow, kIdZeroHigh, kIdZeroLow, kIdHoldWhenStopped})
        EXPECT_FALSE(Checked(id)) << id;
    // The later blocks fill theirs.
    EXPECT_EQ(Text(kIdHomeMaxSteps), "200000");
    EXPECT_EQ(Text(kIdDropRangeLine), "降电流:在0-300.0Rpm按扭矩曲线%70扭矩输出");
    EXPECT_EQ(Text(kIdRunRpm), "120.0");
    EXPECT_TRUE(Enabled(kIdSaveParams));
}

TEST_F(ParameterHandlerTest, AllBlocksFailingShowTheLastStatusLineAndNoMessage) {
    OpenOnSimulator();
    Fault("badcrc");
    Click(kIdReadParams);
    EXPECT_EQ(Text(kIdReceiveLine), kReadStatusLine2);
    EXPECT_EQ(Text(kIdDropRangeLine), "有效降电流速度范围:0-降电流Rpm");
    EXPECT_EQ(Text(kIdIndexer), "");
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(Enabled(kIdSaveParams));
    EXPECT_TRUE(Enabled(kIdReadParams));
    EXPECT_EQ(SimRequests(), 4);
}

// A silent drive: each of the four blocks waits its whole time-out (about 2.4 s and 2.8 s) and ends with
// status 1; no field changes and both buttons end enabled.
TEST_F(ParameterHandlerTest, SilentDriveFailsEveryBlockWithStatusOne) {
    OpenOnSimulator();
    Fault("silent");
    Click(kIdReadParams);
    EXPECT_EQ(Text(kIdReceiveLine), kReadStatusLine1);
    EXPECT_EQ(Text(kIdIndexer), "");
    EXPECT_EQ(Text(kIdHomeRpm), "");
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(Enabled(kIdSaveParams));
    EXPECT_TRUE(Enabled(kIdReadParams));
    EXPECT_EQ(SimRequests(), 4);
}

TEST_F(ParameterHandlerTest, ReadWhilePollingOnlyPausesTheScan) {
    OpenOnSimulator();
    Click(kIdPolling);
    ASSERT_TRUE(Checked(kIdPolling));
    Click(kIdReadParams);
    EXPECT_EQ(messages, std::vector<std::string>{"Pause Scan"});
    EXPECT_EQ(busyInMessage, std::vector<bool>{false});
    EXPECT_FALSE(Checked(kIdPolling));
    EXPECT_TRUE(Enabled(kIdReadParams));
    EXPECT_FALSE(Enabled(kIdSaveParams));
    EXPECT_TRUE(dialog->IsTimerRunning(kStatusTimerId));
    EXPECT_EQ(SimRequests(), 0);
    EXPECT_EQ(Text(kIdIndexer), "");

    Click(kIdReadParams); // the second click reads
    EXPECT_EQ(Text(kIdIndexer), "16");
    EXPECT_TRUE(Enabled(kIdSaveParams));
    EXPECT_EQ(messages.size(), 1u);
}

// A changed form goes to the drive and reads back. The success box waits for the operator with the
// buttons still disabled; a tick meanwhile polls (1033 is checked), as the box's loop delivers timers.
TEST_F(ParameterHandlerTest, SaveWritesTheFormWhichReadsBack) {
    OpenOnSimulator();
    Click(kIdReadParams);
    Type(kIdIndexer, "32");
    Type(kIdDropRpm, "250.5");
    Type(kIdHomeMaxSteps, "-20000");
    Click(kIdUpLow);
    Click(kIdHoldWhenStopped); // unchecks it
    Click(kIdPolling);

    bool buttonsDisabledInBox = false;
    bool polledInBox = false;
    onMessage = [&](const std::string &) {
        buttonsDisabledInBox = !Enabled(kIdSaveParams) && !Enabled(kIdReadParams);
        polledInBox = WaitFor([&] { return Text(kIdStateLine) == "State:Idle[000]"; });
    };
    Click(kIdSaveParams);
    onMessage = nullptr;
    EXPECT_EQ(messages, std::vector<std::string>{kSaved});
    EXPECT_EQ(busyInMessage, std::vector<bool>{false});
    EXPECT_TRUE(buttonsDisabledInBox);
    EXPECT_TRUE(polledInBox) << "no poll while the success message was open";
    EXPECT_TRUE(Enabled(kIdSaveParams));
    EXPECT_TRUE(Enabled(kIdReadParams));
    EXPECT_EQ(dialog->m_nIndexer, 32);
    EXPECT_TRUE(std::filesystem::exists(scratch().File("flash.txt")));

    // Forget the form, then read it back from the drive.
    Click(kIdPolling);
    for (int id : {kIdIndexer, kIdDropRpm, kIdHomeMaxSteps})
        Type(id, "");
    Click(kIdUpHigh);
    Click(kIdReadParams);
    EXPECT_EQ(Text(kIdIndexer), "32");
    EXPECT_EQ(Text(kIdDropRpm), "250.5");
    EXPECT_EQ(Text(kIdHomeMaxSteps), "-20000");
    EXPECT_EQ(Text(kIdDropRangeLine), "降电流:在0-250.5Rpm按扭矩曲线%70扭矩输出");
    EXPECT_TRUE(Checked(kIdUpLow));
    EXPECT_FALSE(Checked(kIdUpHigh));
    EXPECT_FALSE(Checked(kIdHoldWhenStopped));
    EXPECT_EQ(messages.size(), 1u);
}

// A number pasted from a spreadsheet cell carries its line end ("5\r\n"); the edit box takes it up to
// the line feed, as the platform's edit does, so the save writes 5 instead of refusing the text.
TEST_F(ParameterHandlerTest, APastedSpreadsheetCellIsSavedAsItsNumber) {
    OpenOnSimulator();
    Click(kIdReadParams);
    ui::test::Paste(*dialog, kIdRunRpm, "5\r\n");
    EXPECT_EQ(Text(kIdRunRpm), "5");
    Click(kIdSaveParams);
    EXPECT_EQ(messages, std::vector<std::string>{kSaved});
    Type(kIdRunRpm, "");
    Click(kIdReadParams);
    EXPECT_EQ(Text(kIdRunRpm), "5.0");
}

struct RefusedValue {
    const char *name;
    int field;
    const char *text;
    const char *message;
    long requests; // requests sent before the check refused (none: every check runs first)
};

class RefusedValueTest : public DriveWindowTest, public ::testing::WithParamInterface<RefusedValue> {};

TEST_P(RefusedValueTest, EndsTheSaveWithItsMessage) {
    OpenOnSimulator();
    Click(kIdReadParams);
    const long before = SimRequests();
    Type(GetParam().field, GetParam().text);
    ui::test::Focus(*dialog, kIdSaveParams);
    Click(kIdSaveParams);
    EXPECT_EQ(dialog->GetFocusedItemId(), kIdSaveParams);
    EXPECT_EQ(messages, std::vector<std::string>{GetParam().message});
    EXPECT_EQ(busyInMessage, std::vector<bool>{false});
    EXPECT_EQ(SimRequests() - before, GetParam().requests);
    EXPECT_TRUE(Enabled(kIdSaveParams));
    EXPECT_TRUE(Enabled(kIdReadParams));
    EXPECT_FALSE(std::filesystem::exists(scratch().File("flash.txt"))) << "no store command";
}

INSTANTIATE_TEST_SUITE_P(
    Checks, RefusedValueTest,
    ::testing::Values(
        RefusedValue{"Subdivision", kIdIndexer, "3", "Indexer Must:1 2 4 8 16 32 64 128", 0},
        RefusedValue{"SubdivisionNoNumber", kIdIndexer, "abc", "Indexer Must:1 2 4 8 16 32 64 128", 0},
        RefusedValue{"SubdivisionBeyondItsRegister", kIdIndexer, "65537",
                     "步进细分: \"65537\" 不是 0 到 65535 之间的整数。未写入任何参数。", 0},
        RefusedValue{"BaudRate", kIdDriveBaud, "115200", "baud rate Must:2400 4800 9600 19200 38400", 0},
        RefusedValue{"HomingSpeedNoNumber", kIdHomeRpm, "abc",
                     "找零速度[rpm]: \"abc\" 不是小数 (数字和小数点, 如 1.5)。未写入任何参数。", 0},
        RefusedValue{"DropRatioWithAComma", kIdDropRatio, "1,5",
                     "运行降流比30%-100%: \"1,5\" 不是小数 (数字和小数点, 如 1.5)。未写入任何参数。", 0},
        RefusedValue{"DeviceAddressBeyondItsByte", kIdDeviceAddr, "256",
                     "设备地址: \"256\" 不是 0 到 255 之间的整数。未写入任何参数。", 0},
        RefusedValue{"StaticCurrentNegativeBeyond", kIdStaticCurrent, "-32769",
                     "静态电流比: \"-32769\" 不是 -32768 到 32767 之间的整数。未写入任何参数。", 0},
        RefusedValue{"StepsBeyond32Bits", kIdHomeMaxSteps, "2147483648",
                     "找零最多步数: \"2147483648\" 不是 -2147483648 到 2147483647 之间的整数。未写入任何参数。",
                     0},
        RefusedValue{"RunSpeedOverflowsAFloat", kIdRunRpm, "1e39",
                     "开机运行速度[rpm]: \"1e39\" 不是小数 (数字和小数点, 如 1.5)。未写入任何参数。", 0}),
    [](const ::testing::TestParamInfo<RefusedValue> &param) { return std::string(param.param.name); });

// A drive whose registers the form shows rounded (a speed of 60.04 as "60.0", a ratio of 0.705 as "71",
// an address word with a high byte, work-mode bits without a control): a read followed by a save
// writes back exactly the words read; an edited field is written from its text.
TEST_F(ParameterHandlerTest, ReadThenSaveWritesTheWordsRead) {
    vexlor::test::DrivePeer peer;
    vexlor::test::RegisterBank bank = vexlor::test::FactoryRegisters(1);
    bank[3000] = 0x0101;
    bank[3002] = 0x0404; // bit 2 and bit 10: no control shows them
    peer.AddDrive(1, bank);
    peer.SetFloat(1, 3036, 60.04f);
    peer.SetFloat(1, 3025, 0.705f);
    peer.SetFloat(1, 3027, 1234.56f);
    const vexlor::test::RegisterBank before = peer.Registers(1);
    Start();
    Type(kIdPortCombo, peer.devicePath());
    Click(kIdOpenClose);
    Click(kIdReadParams);
    ASSERT_EQ(Text(kIdHomeRpm), "60.0");
    Type(kIdRunRpm, "150");
    Click(kIdSaveParams);
    ASSERT_EQ(messages, std::vector<std::string>{kSaved});

    vexlor::test::RegisterBank after = peer.Registers(1);
    for (std::uint16_t reg = 3000; reg < 3040; ++reg) {
        if (reg == 3038 || reg == 3039)
            continue;
        EXPECT_EQ(after[reg], before.at(reg)) << "register " << reg;
    }
    EXPECT_EQ(after[3038], 0x4316) << "150.0, typed";
    EXPECT_EQ(peer.FlashStores(1), 1);
}

TEST_F(ParameterHandlerTest, SilentDriveEndsTheSaveAfterThreeAttemptsOfStepOne) {
    OpenOnSimulator();
    Click(kIdReadParams);
    const long before = SimRequests();
    Fault("silent");
    Click(kIdSaveParams);
    EXPECT_EQ(messages, std::vector<std::string>{"Failed to Set Device Addr"});
    EXPECT_EQ(Text(kIdReceiveLine), kWriteStatusLine1);
    EXPECT_EQ(SimRequests() - before, 3);
    EXPECT_TRUE(Enabled(kIdSaveParams));
    EXPECT_TRUE(Enabled(kIdReadParams));
}

TEST_F(ParameterHandlerTest, DefaultsAreLoadedWithoutTouchingTheForm) {
    OpenOnSimulator();
    Type(kIdIndexer, "64");
    Click(kIdLoadDefaults);
    EXPECT_EQ(ReceivedFrames(), std::vector<std::string>{"01 06 0f a2 00 fb 6a bf"});
    EXPECT_EQ(Text(kIdReceiveLine), "Function Code06[8]: 01 06 0f a2 00 fb 6a bf");
    EXPECT_EQ(Text(kIdIndexer), "64");
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(Enabled(kIdSaveParams)) << "buttons stay as they are";
}

// Three attempts, each with its status line, and no message. (A damaged reply fails each attempt at
// once; a silent drive takes the same path after 3 x 3240 ms of time-outs.)
TEST_F(ParameterHandlerTest, FailingDriveGetsThreeDefaultRequestsAndNoMessage) {
    OpenOnSimulator();
    Fault("badcrc");
    Click(kIdLoadDefaults);
    EXPECT_EQ(ReceivedFrames(), std::vector<std::string>(3, "01 06 0f a2 00 fb 6a bf"));
    EXPECT_EQ(Text(kIdReceiveLine), "2  1[length < 3]  2[LRC] 3[length  erro]");
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(Enabled(kIdReadParams));
    EXPECT_FALSE(Enabled(kIdSaveParams));
}

// No drive answering: three requests, each after the 3000 ms time-out and a status line, then silence.
TEST_F(ParameterHandlerTest, SilentDriveGetsThreeDefaultRequestsAndNoMessage) {
    OpenOnSimulator();
    Fault("silent");
    Click(kIdLoadDefaults);
    EXPECT_EQ(ReceivedFrames(), std::vector<std::string>(3, "01 06 0f a2 00 fb 6a bf"));
    EXPECT_EQ(Text(kIdReceiveLine), kWriteStatusLine1);
    EXPECT_TRUE(messages.empty());
}

} // namespace
} // namespace vexlor::app::test
