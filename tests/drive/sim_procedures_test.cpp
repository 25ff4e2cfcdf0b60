// The operator procedures against the drive simulator (an independent Modbus implementation).
#include "drive/drive_status.h"
#include "drive/motion_commands.h"
#include "drive/parameter_read.h"
#include "drive/parameter_save.h"
#include "serial/port_table.h"
#include "tests/drive/recording_reporter.h"
#include "tests/support/pty_line_test.h"
#include "tests/support/pty_pair.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

namespace vexlor {
namespace {

using test::RecordingReporter;
using test::RecordingSleeper;

// Each test gets its own scratch directory, simulator process and open line. SetUp opens the line
// on the simulator's device path, and TearDown closes the port while the simulator is still
// running, because members are destroyed after TearDown.
class SimProcedureTest : public ::testing::Test {
  protected:
    void SetUp() override { test::OpenFreshLine(line, sim.devicePath()); }
    void TearDown() override { ClosePort(line.slot); }

    // Reads all four blocks and decodes their words into a form. The checks are non-fatal, so a
    // failed block is reported here and the form still goes back to the caller, whose field
    // comparisons then run too.
    ParameterForm ReadAll() {
        const ParameterRead read = ReadParameters({line, 1}, reporter);
        EXPECT_EQ(test::Statuses(read.blocks), (test::BlockStatuses{0, 0, 0, 0}));
        EXPECT_TRUE(HoldsEveryBlock(read.words));
        ParameterForm form;
        DecodeWords(read.words, form);
        return form;
    }

    // Returns just the transaction status, so a caller learns that the command was exchanged, not
    // that the motion has ended; PollUntil covers that. The empty default value serves the
    // commands sent without a number, here stop and home.
    TransactionStatus Command(MotionCommand command, const std::string &value = "") {
        return RunMotionCommand({line, 1}, MotionRequestOfText(command, value), reporter, sleeper).status;
    }

    // Polls until the status texts satisfy done (at most timeoutMs); returns the last texts.
    DriveStatusTexts PollUntil(const std::function<bool(const DriveStatusTexts &)> &done,
                               int timeoutMs = 10000) {
        // A steady clock keeps the limit right even if the system time is changed during the wait.
        const auto start = std::chrono::steady_clock::now();
        DriveStatusTexts last;
        while (test::MillisSince(start) < timeoutMs) {
            const DriveStatusPoll poll = PollDriveStatus({line, 1}, reporter);
            // A poll without texts leaves the previous ones in place, so the failure message below
            // shows the last state that was really received.
            if (poll.texts) {
                last = *poll.texts;
                if (done(last))
                    return last;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20)); // the poll period
        }
        // The failure is non-fatal: the test is marked as failed, but the caller still gets the
        // last texts and carries on.
        ADD_FAILURE() << "status never reached: " << last.currentPos << " " << last.objectPos << " "
                      << last.runState << " " << last.objectRpm;
        return last;
    }

    test::ScratchDir dir;
    // Must be declared after dir, whose path it takes in its arguments. Destruction runs in
    // reverse, so the simulator goes before the directory that holds its state file.
    test::SimProcess sim{{"--state", dir.File("flash.txt")}};
    ModbusLine line;
    RecordingReporter reporter;
    RecordingSleeper sleeper;
};

TEST_F(SimProcedureTest, ReadFillsEveryFieldWithTheFactorySet) {
    const ParameterForm read = ReadAll();
    EXPECT_EQ(read.Text(ParameterId::kDeviceAddr), "1");
    EXPECT_EQ(read.Text(ParameterId::kIndexer), "16");
    EXPECT_EQ(read.Text(ParameterId::kDriveBaud), "9600");
    EXPECT_EQ(read.Text(ParameterId::kHomeMaxSteps), "200000");
    EXPECT_EQ(read.Text(ParameterId::kSwitchOffSteps), "3200");
    EXPECT_EQ(read.Text(ParameterId::kStaticCurrent), "50");
    EXPECT_EQ(read.Text(ParameterId::kDropRatio), "70");
    EXPECT_EQ(read.Text(ParameterId::kDropRpm), "300.0");
    EXPECT_EQ(read.Text(ParameterId::kHomeRpm), "60.0");
    EXPECT_EQ(read.Text(ParameterId::kRunRpm), "120.0");
    // A default-constructed set of controls has to equal the factory work mode; the test after
    // saving and restoring the defaults relies on the same equality.
    EXPECT_EQ(read.workMode, WorkModeControls{});
    // The label is put together from two of the fields above: the drop speed 300.0 and the drop
    // ratio 70.
    EXPECT_EQ(read.dropCurrentLabel, "降电流:在0-300.0Rpm按扭矩曲线%70扭矩输出");
    // A read without errors reports no status line. The silent drive test below shows the opposite
    // case, where one line is recorded.
    EXPECT_TRUE(reporter.statusLines.empty());
}

TEST_F(SimProcedureTest, SavedValuesReadBackStayInFlashAndDefaultsRestoreTheFactorySet) {
    // Starting from a full read keeps the fields that are not edited valid, among them device
    // address 1, which the later reads still use.
    ParameterForm saved = ReadAll();
    saved.Text(ParameterId::kIndexer) = "32";
    saved.Text(ParameterId::kDriveBaud) = "19200";
    // Negative numbers here and in the static current check that the sign survives the way to the
    // drive and back.
    saved.Text(ParameterId::kHomeMaxSteps) = "-20000";
    saved.Text(ParameterId::kSwitchOffSteps) = "1234";
    saved.Text(ParameterId::kStaticCurrent) = "-1";
    saved.Text(ParameterId::kDropRatio) = "53";
    saved.Text(ParameterId::kDropRpm) = "250.5";
    saved.Text(ParameterId::kHomeRpm) = "45.5";
    // Written without a decimal and read back as 300.0 below, since speeds are shown with one
    // decimal.
    saved.Text(ParameterId::kRunRpm) = "300";
    saved.workMode.upLowLevel = true;
    saved.workMode.zeroLowLevel = true;
    saved.workMode.holdWhenStopped = false;
    saved.workMode.errorOnUpSwitch = true;
    // The recording sleeper returns at once, so the pauses of the procedure are noted but cost the
    // test no time.
    const SaveResult result = SaveParameters({line, 1}, SaveValues{ValuesOf(saved)}, reporter, sleeper);
    // Fatal on purpose: after a failed save the comparisons below would say nothing useful.
    ASSERT_EQ(result.outcome, SaveOutcome::kSaved) << result.message;
    EXPECT_EQ(reporter.messages.back(), kSaveSuccessText);

    const ParameterForm read = ReadAll();
    EXPECT_EQ(read.Text(ParameterId::kIndexer), "32");
    EXPECT_EQ(read.Text(ParameterId::kDriveBaud), "19200");
    EXPECT_EQ(read.Text(ParameterId::kHomeMaxSteps), "-20000");
    EXPECT_EQ(read.Text(ParameterId::kSwitchOffSteps), "1234");
    EXPECT_EQ(read.Text(ParameterId::kStaticCurrent), "-1");
    EXPECT_EQ(read.Text(ParameterId::kDropRatio), "53");
    EXPECT_EQ(read.Text(ParameterId::kDropRpm), "250.5");
    EXPECT_EQ(read.Text(ParameterId::kHomeRpm), "45.5");
    EXPECT_EQ(read.Text(ParameterId::kRunRpm), "300.0");
    EXPECT_EQ(read.workMode, saved.workMode);
    // The word is the sum of the four changes: UP low 0x0001, not held 0x0010, zero low 0x0040 and
    // error on UP 0x0200. Hold is stored inverted, so clearing the control sets its bit.
    EXPECT_EQ(WorkModeWord(read.workMode), 0x0251);
    std::ifstream flash(dir.File("flash.txt"));
    EXPECT_TRUE(flash.good()) << "the store command wrote the flash file";

    // The next read proves the restore through the drive's own registers, after the different
    // values saved above.
    EXPECT_EQ(LoadDefaultParameters({line, 1}, reporter, sleeper).status, kStatusOk);
    const ParameterForm defaults = ReadAll();
    EXPECT_EQ(defaults.Text(ParameterId::kIndexer), "16");
    EXPECT_EQ(defaults.Text(ParameterId::kRunRpm), "120.0");
    EXPECT_EQ(defaults.workMode, WorkModeControls{});
}

TEST_F(SimProcedureTest, MotionCommandsMoveTheSimulatedMotor) {
    // Position goes to an absolute target, while forward and reverse are relative: 1000, then 1000
    // + 500 = 1500, then 1500 - 2000 = -500. Each step therefore depends on the one before it.
    EXPECT_EQ(Command(MotionCommand::kPosition, "1000"), kStatusOk);
    // All three texts must match in the same poll, so the wait ends with the motor at its target
    // and idle, not while it is still running.
    PollUntil([](const DriveStatusTexts &t) {
        return t.currentPos == "Current Pos:1000" && t.objectPos == "Object Pos:1000" &&
               t.runState == "State:Idle[000]";
    });

    EXPECT_EQ(Command(MotionCommand::kForward, "500"), kStatusOk);
    PollUntil([](const DriveStatusTexts &t) { return t.currentPos == "Current Pos:1500"; });

    EXPECT_EQ(Command(MotionCommand::kReverse, "2000"), kStatusOk);
    PollUntil([](const DriveStatusTexts &t) { return t.currentPos == "Current Pos:-500"; });

    // A long move, slowed down while it runs, then stopped where it is.
    EXPECT_EQ(Command(MotionCommand::kPosition, "900000"), kStatusOk);
    // The target must be far enough away that the motor is still running when the speed change and
    // the stop arrive.
    EXPECT_EQ(Command(MotionCommand::kChangeSpeed, "30"), kStatusOk);
    PollUntil([](const DriveStatusTexts &t) {
        // ObjectRpm is followed by a full-width colon, unlike the other labels, and the comparison
        // is exact.
        return t.runState == "State:Run..[001]..." && t.objectRpm == "ObjectRpm：30.0";
    });
    EXPECT_EQ(Command(MotionCommand::kStop), kStatusOk);
    const DriveStatusTexts stopped =
        PollUntil([](const DriveStatusTexts &t) { return t.runState == "State:Idle[000]"; });
    // The motor must have halted short of its target. A stop also pulls the object position to the
    // place reached, so the numbers after the two label prefixes have to agree.
    EXPECT_NE(stopped.currentPos, "Current Pos:900000");
    EXPECT_EQ(stopped.objectPos,
              "Object Pos:" + stopped.currentPos.substr(std::string("Current Pos:").size()));

    // Homing runs down to the zero switch (a reset state while it runs) and makes that position 0.
    EXPECT_EQ(Command(MotionCommand::kHome), kStatusOk);
    // The reset state lasts just as long as the homing run, so it has to be waited for before the
    // idle state at position 0.
    PollUntil([](const DriveStatusTexts &t) { return t.runState == "State:Reset[008]..."; });
    PollUntil([](const DriveStatusTexts &t) {
        return t.runState == "State:Idle[000]" && t.currentPos == "Current Pos:0";
    });
    EXPECT_TRUE(reporter.statusLines.empty());
}

TEST_F(SimProcedureTest, SilentDriveLeavesThePollWithoutTexts) {
    // The reply must begin with "ok"; rfind with position 0 tests the prefix and does not search
    // further.
    ASSERT_EQ(sim.Command("silent:count=1").rfind("ok", 0), 0u);
    const DriveStatusPoll poll = PollDriveStatus({line, 1}, reporter);
    EXPECT_EQ(poll.exchange.status, kStatusNoReply);
    EXPECT_FALSE(poll.texts.has_value());
    // The one recorded line is the status number as text, 1 for no reply.
    EXPECT_EQ(reporter.statusLines, (std::vector<std::string>{"1"}));
}

} // namespace
} // namespace vexlor
