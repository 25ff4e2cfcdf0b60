// The operator procedures against a pseudo-terminal that plays the drive with scripted replies.
// Pauses are recorded, not slept; the reply time-outs of the line are real.
#include "common/modbus_crc16.h"
#include "drive/drive_status.h"
#include "drive/motion_commands.h"
#include "drive/parameter_read.h"
#include "drive/parameter_save.h"
#include "serial/port_table.h"
#include "tests/drive/recording_reporter.h"
#include "tests/support/frames.h"
#include "tests/support/pty_line_test.h"
#include "tests/support/pty_pair.h"

#include <gtest/gtest.h>

#include <sys/ioctl.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <thread>

#include <string>
#include <vector>

namespace vexlor {
namespace {

using test::Bytes;
using test::PtyPair;
using test::RecordingReporter;
using test::RecordingSleeper;
using test::ScriptedReply;

using test::WithCrc;

// The 8-byte answer a drive gives to a write: address, function, register, value or count, CRC.
Bytes WriteEcho(std::uint8_t function, std::uint16_t reg, std::uint16_t valueOrCount) {
    // The address is fixed at 1. For function 0x06 the last word is the written value; for 0x10 it
    // is the number of registers, 2 for a pair.
    return WithCrc({0x01, function, static_cast<std::uint8_t>(reg >> 8), static_cast<std::uint8_t>(reg),
                    static_cast<std::uint8_t>(valueOrCount >> 8), static_cast<std::uint8_t>(valueOrCount)});
}

// Builds the answer to a read: address, function, data byte count, then each register high byte
// first. Four registers make 3 + 8 + 2 = 13 bytes and eleven make 27.
Bytes ReadReply(const std::vector<std::uint16_t> &registers) {
    Bytes frame{0x01, 0x03, static_cast<std::uint8_t>(2 * registers.size())};
    for (const std::uint16_t r : registers) {
        frame.push_back(static_cast<std::uint8_t>(r >> 8));
        frame.push_back(static_cast<std::uint8_t>(r));
    }
    return WithCrc(frame);
}

// Waits until the tool's side of the line holds count unread bytes (at most 2 s). Any descriptor of the
// terminal device tells its input queue, so the one found under /proc/self/fd will do.
bool WaitPending(const std::string &devicePath, int count) {
    int fd = -1;
    for (const auto &entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        // The error-code overload keeps an entry that cannot be read as a link from throwing; it
        // yields an empty path, which does not match.
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path(), error) == devicePath) {
            // Entries of this directory are named after their descriptor number.
            fd = std::stoi(entry.path().filename().string());
            break;
        }
    }
    const auto start = std::chrono::steady_clock::now();
    int pending = 0;
    // Without a matching descriptor the loop is skipped and pending stays 0, so the caller gets
    // false at once. A failing ioctl ends the wait as well.
    while (fd >= 0 && ::ioctl(fd, FIONREAD, &pending) == 0 && pending < count) {
        if (test::MillisSince(start) > 2000)
            return false;
        std::this_thread::yield();
    }
    return pending >= count;
}

// What the write procedures report for status 1, a drive that does not answer.
const std::string kLongStatus1 = "1  1[length < 3]  2[LRC] 3[length  erro]";

// A form that passes the checks of each step, so that a test can spoil one field and know what
// caused the refusal. Its values are the ones in the frames of the full save: -1 goes out as FF FF
// FF FF, and the two work mode flags make 0x0090.
ParameterForm GoodForm() {
    ParameterForm form;
    form.Text(ParameterId::kDeviceAddr) = "5";
    form.Text(ParameterId::kIndexer) = "16";
    form.Text(ParameterId::kDriveBaud) = "9600";
    form.Text(ParameterId::kHomeMaxSteps) = "20000";
    form.Text(ParameterId::kSwitchOffSteps) = "-1";
    form.Text(ParameterId::kStaticCurrent) = "50";
    form.Text(ParameterId::kDropRatio) = "70";
    form.Text(ParameterId::kDropRpm) = "120.5";
    form.Text(ParameterId::kHomeRpm) = "300";
    form.Text(ParameterId::kRunRpm) = "12.34";
    form.workMode.reverseDirection = true;
    form.workMode.holdWhenStopped = false;
    return form;
}

// Opens a line on the slave end of a pseudo-terminal before each test and closes it after. The
// test scripts the drive's answers on pty, runs a procedure on line, then compares the requests
// seen by pty with what reporter, sleeper and received have recorded.
class ProcedureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The port is opened before the callback is set, and the callback may keep this because
        // the line is a member of the same fixture.
        test::OpenFreshLine(line, pty.slavePath());
        line.echo.receiveLine = [this](const std::string &l) { received.push_back(l); };
    }
    // Runs before the members are destroyed, so the port is closed while the pseudo-terminal still
    // exists.
    void TearDown() override { ClosePort(line.slot); }

    PtyPair pty;
    ModbusLine line;
    RecordingReporter reporter;
    RecordingSleeper sleeper;
    std::vector<std::string> received;
};

// --- parameter read ---

TEST_F(ProcedureTest, ReadFillsGoodBlocksAndKeepsTheFieldsOfAFailedOne) {
    // One script entry answers one request, in order. A failed block is not asked for again, so
    // four entries serve four blocks.
    pty.AnswerRequests({
        {ReadReply({0x0105, 16, 0x0290, 0x9600})},
        {Bytes{0x01, 0x03, 0x16, 0x00}}, // block 2: four bytes of a 27-byte reply, CRC mismatch
        {ReadReply({0x3F33, 0x3333, 0x4396, 0x0000})},
        {ReadReply({0x4396, 0x0000, 0x42F1, 0x0000})},
    });
    ParameterForm form;
    // Marks the three fields of the block that will fail; a decode that touched them would replace
    // these texts.
    form.Text(ParameterId::kHomeMaxSteps) = "kept";
    form.Text(ParameterId::kSwitchOffSteps) = "kept too";
    form.Text(ParameterId::kStaticCurrent) = "also kept";
    const ParameterRead read = ReadParameters({line, 1}, reporter);
    const auto requests = pty.WaitRequests();
    const ParameterReadResult &result = read.blocks;
    const RegisterWords &words = read.words;
    DecodeWords(words, form);

    // The cut reply counts as 2, CRC, rather than 3, length: its last two bytes are held against
    // the CRC.
    EXPECT_EQ(test::Statuses(result), (test::BlockStatuses{0, 2, 0, 0}));
    ASSERT_EQ(requests.size(), 4u);
    // This frame has its CRC spelled out, so the byte order on the line is checked without help
    // from WithCrc. 0x0BB8 is register 3000 and 4 the number of registers.
    EXPECT_EQ(requests[0], (Bytes{0x01, 0x03, 0x0B, 0xB8, 0x00, 0x04, 0xC6, 0x08}));
    EXPECT_EQ(requests[1], WithCrc({0x01, 0x03, 0x0B, 0xC2, 0x00, 0x0B}));
    EXPECT_EQ(requests[2], WithCrc({0x01, 0x03, 0x0B, 0xD1, 0x00, 0x04}));
    EXPECT_EQ(requests[3], WithCrc({0x01, 0x03, 0x0B, 0xDC, 0x00, 0x04}));
    EXPECT_EQ(reporter.statusLines, (std::vector<std::string>{"2  1[length<3]  2[LRC] 3[length erro]"}));
    EXPECT_TRUE(reporter.messages.empty());

    // The register held 0x0105; the form shows its low byte.
    EXPECT_EQ(form.Text(ParameterId::kDeviceAddr), "5");
    EXPECT_EQ(form.Text(ParameterId::kIndexer), "16");
    // The words keep the raw register contents next to the decoded form.
    EXPECT_EQ(words.at(3001), 16);
    EXPECT_EQ(words.count(3010), 0u) << "a failed block gives no words";
    EXPECT_EQ(form.Text(ParameterId::kDriveBaud), "38400");
    EXPECT_EQ(WorkModeWord(form.workMode), 0x0290);
    EXPECT_EQ(form.Text(ParameterId::kHomeMaxSteps), "kept");
    EXPECT_EQ(form.Text(ParameterId::kSwitchOffSteps), "kept too");
    EXPECT_EQ(form.Text(ParameterId::kStaticCurrent), "also kept");
    EXPECT_EQ(form.Text(ParameterId::kDropRatio), "70");
    EXPECT_EQ(form.Text(ParameterId::kDropRpm), "300.0");
    // This label is put together from two fields of the block, the speed limit 300.0 and the ratio
    // 70.
    EXPECT_EQ(form.dropCurrentLabel, "降电流:在0-300.0Rpm按扭矩曲线%70扭矩输出");
    EXPECT_EQ(form.Text(ParameterId::kHomeRpm), "300.0");
    EXPECT_EQ(form.Text(ParameterId::kRunRpm), "120.5");
    ASSERT_EQ(received.size(), 3u); // the receive line shows the last good block's reply
    // Finding the text at position 0 makes this a prefix check, which leaves out the CRC at the
    // end. 13 is the length of the whole frame.
    EXPECT_EQ(received.back().rfind("返回03[13]: 01 03 08 43 96 00 00 42 f1", 0), 0u) << received.back();
}

// A first block that nothing answers: the window reads the other blocks all the same; the shell's
// option ends the read there, and the blocks not read are status 4 (not sent).
TEST_F(ProcedureTest, ASilentFirstBlockEndsTheReadOnlyWhenAskedTo) {
    // An empty entry means the drive stays silent for that request.
    pty.AnswerRequests({{},
                        {ReadReply(std::vector<std::uint16_t>(11, 0))},
                        {ReadReply({0, 0, 0, 0})},
                        {ReadReply({0, 0, 0, 0})}});
    // Without the option the read goes on past the silent block, so one status 1 is followed by
    // three good blocks.
    EXPECT_EQ(test::Statuses(ReadParameters({line, 1}, reporter).blocks), (test::BlockStatuses{1, 0, 0, 0}));
    EXPECT_EQ(pty.WaitRequests().size(), 4u);

    pty.AnswerRequests({{}});
    const ParameterReadResult stopped = ReadParameters({line, 1}, reporter, SilentFirstBlock::kStop).blocks;
    EXPECT_EQ(test::Statuses(stopped), (test::BlockStatuses{1, 4, 4, 4}));
    EXPECT_TRUE(FirstBlockSilent(stopped));
    // The pair counts requests over the whole test: four from the first read and one from the
    // second.
    EXPECT_EQ(pty.WaitRequests().size(), 5u);
    EXPECT_TRUE(pty.Receive(64, 50, 300).empty()) << "only the first block's request went out";
}

TEST_F(ProcedureTest, ReadDropsInputThatWaitedBeforeTheRequest) {
    pty.Send({0xDE, 0xAD, 0xBE, 0xEF});
    // The stale bytes must be in the input queue before the read starts. If they came later, they
    // could arrive after the input was dropped and spoil the reply.
    ASSERT_TRUE(WaitPending(pty.slavePath(), 4)) << "the stale bytes never arrived";
    pty.AnswerRequests({{ReadReply({1, 1, 0, 9600})},
                        {ReadReply(std::vector<std::uint16_t>(11, 0))},
                        {ReadReply({0, 0, 0, 0})},
                        {ReadReply({0, 0, 0, 0})}});
    ParameterForm form;
    const ParameterRead read = ReadParameters({line, 1}, reporter);
    pty.WaitRequests();
    DecodeWords(read.words, form);
    const ParameterReadResult &result = read.blocks;
    EXPECT_EQ(result[0].status, kStatusOk) << "stale bytes must not spoil the first reply";
    EXPECT_EQ(form.Text(ParameterId::kDriveBaud), "9600");
}

// --- parameter save ---

// Every check runs before the first request: a refused value leaves no save half-done.
TEST_F(ProcedureTest, SaveRefusesSubdivision3BeforeAnyWrite) {
    ParameterForm form = GoodForm();
    form.Text(ParameterId::kIndexer) = "3";
    // The values come from the form itself; the form goes along as well so that its texts can be
    // checked.
    const SaveResult result = SaveForm({line, 1}, form, SaveValues{ValuesOf(form)}, reporter, sleeper);
    const Bytes requests = pty.Receive(512, 20, 200);

    EXPECT_EQ(result.outcome, SaveOutcome::kValueRefused);
    // The step names the refused field even though no step was run.
    EXPECT_EQ(result.step, 2);
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(reporter.messages, (std::vector<std::string>{"Indexer Must:1 2 4 8 16 32 64 128"}));
    EXPECT_TRUE(sleeper.pauses.empty());
    EXPECT_TRUE(reporter.written.empty()) << "nothing was sent";
    EXPECT_FALSE(SavePassedCheckOf(result, 2)) << "a refused subdivision is not taken";
    // Step 1 held a good value, but the refusal of step 2 came before its write, so it does not
    // count as taken either.
    EXPECT_FALSE(SavePassedCheckOf(result, 1)) << "nothing was written";
}

// A text that is no number of its field's kind, or one its register cannot hold, is refused by its
// field's label before anything is sent; the shell and the window name the field their own way.
TEST_F(ProcedureTest, SaveRefusesATextItsFieldCannotTakeBeforeAnyWrite) {
    ParameterForm form = GoodForm();
    // This field has no list of permitted values, so the refusal can only come from its text.
    form.Text(ParameterId::kHomeRpm) = "abc";
    const SaveResult result = SaveForm({line, 1}, form, SaveValues{ValuesOf(form)}, reporter, sleeper);

    EXPECT_EQ(result.outcome, SaveOutcome::kValueRefused);
    // Homing speed is saved in step 8, and the result names the field by that number.
    EXPECT_EQ(result.step, 8);
    EXPECT_TRUE(pty.Receive(512, 20, 200).empty());
    EXPECT_EQ(reporter.messages,
              (std::vector<std::string>{"homing speed [rpm]: \"abc\" is not a decimal number (digits with a "
                                        "point, as 1.5). Nothing was written."}));
}

// An exact value (a restore's raw word) goes out as it is: no check refuses it.
TEST_F(ProcedureTest, SaveWritesAnExactValuePastItsCheck) {
    // Steps 1 and 2 are answered; the three empty entries use up the three attempts of step 3,
    // which ends the save there.
    pty.AnswerRequests({{WriteEcho(0x06, 3000, 5)}, {WriteEcho(0x06, 3001, 3)}, {}, {}, {}});
    SaveValues values{ValuesOf(GoodForm())};
    values.values[ParameterId::kIndexer] = 3;
    // The flag is per field, indexed by the parameter id; the other values are still checked.
    values.exact[static_cast<std::size_t>(ParameterId::kIndexer)] = true;
    const SaveResult result = SaveParameters({line, 1}, values, reporter, sleeper);
    const auto requests = pty.WaitRequests();

    EXPECT_EQ(result.outcome, SaveOutcome::kStepFailed);
    EXPECT_EQ(result.step, 3) << "step 2 was written, the silent drive failed step 3";
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[1], WithCrc({0x01, 0x06, 0x0B, 0xB9, 0x00, 0x03}));
    // Step 2 counts as passed because it was written, although the save as a whole failed.
    EXPECT_TRUE(SavePassedCheckOf(result, 2));

    values.exact[static_cast<std::size_t>(ParameterId::kIndexer)] = false;
    // Needs no script, because the refusal comes before a request is sent.
    EXPECT_EQ(SaveParameters({line, 1}, values, reporter, sleeper).outcome, SaveOutcome::kValueRefused)
        << "the same value, not exact, is refused by its list";
}

TEST_F(ProcedureTest, SaveToASilentDriveTriesStep1ThreeTimes) {
    // One empty entry for each attempt.
    pty.AnswerRequests({{}, {}, {}});
    ParameterForm form = GoodForm();
    const SaveResult result = SaveForm({line, 1}, form, SaveValues{ValuesOf(form)}, reporter, sleeper);
    const auto requests = pty.WaitRequests();

    EXPECT_EQ(result.outcome, SaveOutcome::kStepFailed);
    EXPECT_EQ(result.step, 1);
    EXPECT_EQ(result.exchange.status, kStatusNoReply);
    EXPECT_EQ(requests.size(), 3u);
    // Each failed attempt reports its status, not just the last one.
    EXPECT_EQ(reporter.statusLines, (std::vector<std::string>(3, kLongStatus1)));
    // The pause also follows the third attempt, after which the save gives up.
    EXPECT_EQ(sleeper.pauses, (std::vector<int>{500, 500, 500}));
    EXPECT_EQ(reporter.messages, (std::vector<std::string>{"Failed to Set Device Addr"}));
    // Requests went out, but without an echo the step does not count as written.
    EXPECT_TRUE(reporter.written.empty());
    EXPECT_EQ(pty.Receive(64, 20, 300).size(), 0u) << "nothing more is sent";
}

TEST_F(ProcedureTest, FullSaveSendsTwelveStepsInOrderAndRetriesABadReply) {
    // Has the full length of a write echo but a wrong CRC, so it gives status 2 and not the length
    // error.
    const Bytes badCrc{0x01, 0x10, 0x0B, 0xC2, 0x00, 0x02, 0x00, 0x00};
    // Thirteen replies for twelve steps, because step 5 is sent twice.
    pty.AnswerRequests({
        {WriteEcho(0x06, 3000, 5)},
        {WriteEcho(0x06, 3001, 16)},
        {WriteEcho(0x06, 3002, 0x0090)},
        {WriteEcho(0x06, 3003, 9600)},
        {badCrc}, // step 5, first attempt
        {WriteEcho(0x10, 3010, 2)},
        {WriteEcho(0x10, 3014, 2)},
        {WriteEcho(0x06, 3020, 50)},
        {WriteEcho(0x10, 3036, 2)},
        {WriteEcho(0x10, 3038, 2)},
        {WriteEcho(0x10, 3025, 2)},
        {WriteEcho(0x10, 3027, 2)},
        {WriteEcho(0x06, 4002, 0)},
    });
    ParameterForm form = GoodForm();
    const SaveResult result = SaveForm({line, 1}, form, SaveValues{ValuesOf(form)}, reporter, sleeper);
    const auto requests = pty.WaitRequests();

    EXPECT_EQ(result.outcome, SaveOutcome::kSaved);
    EXPECT_EQ(reporter.messages,
              (std::vector<std::string>{"The parameter is written successfully. If you change "
                                        "the address or baud rate, restart the device"}));
    EXPECT_EQ(reporter.statusLines, (std::vector<std::string>{"2  1[length < 3]  2[LRC] 3[length  erro]"}));
    // A step is reported once, however many attempts it takes: 5 appears a single time.
    EXPECT_EQ(reporter.steps, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    // Four pauses of 100 follow steps 1 to 4. After the retry pause come eight more: seven after
    // steps 5 to 11 and the one after the message.
    std::vector<int> pauses(4, 100);
    pauses.push_back(200); // step 5's retry pause
    pauses.insert(pauses.end(), 8, 100);
    EXPECT_EQ(sleeper.pauses, pauses); // eleven between the steps, one after the message
    EXPECT_TRUE(SavePassedCheckOf(result, 2));

    ASSERT_EQ(requests.size(), 13u);
    // Step 1 writes the new address 5, yet the later frames still go to address 1. The drive takes
    // the new address after a restart, as the message says.
    EXPECT_EQ(requests[0], (Bytes{0x01, 0x06, 0x0B, 0xB8, 0x00, 0x05, 0xCB, 0xC8}));
    EXPECT_EQ(requests[1], WithCrc({0x01, 0x06, 0x0B, 0xB9, 0x00, 0x10}));
    EXPECT_EQ(requests[2], WithCrc({0x01, 0x06, 0x0B, 0xBA, 0x00, 0x90}));
    EXPECT_EQ(requests[3], WithCrc({0x01, 0x06, 0x0B, 0xBB, 0x25, 0x80}));
    // A pair is written with function 0x10: register 3010, two registers, four data bytes, then
    // 20000 as 00 00 4E 20.
    EXPECT_EQ(requests[4], WithCrc({0x01, 0x10, 0x0B, 0xC2, 0x00, 0x02, 0x04, 0x00, 0x00, 0x4E, 0x20}));
    // The retry repeats the same frame byte for byte.
    EXPECT_EQ(requests[5], requests[4]);
    EXPECT_EQ(requests[6], WithCrc({0x01, 0x10, 0x0B, 0xC6, 0x00, 0x02, 0x04, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(requests[7], WithCrc({0x01, 0x06, 0x0B, 0xCC, 0x00, 0x32}));
    EXPECT_EQ(requests[8],
              (Bytes{0x01, 0x10, 0x0B, 0xDC, 0x00, 0x02, 0x04, 0x43, 0x96, 0x00, 0x00, 0x78, 0x3E}));
    EXPECT_EQ(requests[9], WithCrc({0x01, 0x10, 0x0B, 0xDE, 0x00, 0x02, 0x04, 0x41, 0x45, 0x70, 0xA4}));
    // The ratio 70 goes out as the float 0.7, not as the number typed.
    EXPECT_EQ(requests[10], WithCrc({0x01, 0x10, 0x0B, 0xD1, 0x00, 0x02, 0x04, 0x3F, 0x33, 0x33, 0x33}));
    EXPECT_EQ(requests[11], WithCrc({0x01, 0x10, 0x0B, 0xD3, 0x00, 0x02, 0x04, 0x42, 0xF1, 0x00, 0x00}));
    // The store command is the value 0 in register 4002. The default load writes 251 to the same
    // register, so the value alone tells the two apart.
    EXPECT_EQ(requests[12], (Bytes{0x01, 0x06, 0x0F, 0xA2, 0x00, 0x00, 0x2B, 0x3C}));
}

// The echoes of a drive that answers every step of GoodForm's save at once.
std::vector<ScriptedReply> EchoesOfTwelveSteps() {
    return {{WriteEcho(0x06, 3000, 5)},    {WriteEcho(0x06, 3001, 16)}, {WriteEcho(0x06, 3002, 0x0090)},
            {WriteEcho(0x06, 3003, 9600)}, {WriteEcho(0x10, 3010, 2)},  {WriteEcho(0x10, 3014, 2)},
            {WriteEcho(0x06, 3020, 50)},   {WriteEcho(0x10, 3036, 2)},  {WriteEcho(0x10, 3038, 2)},
            {WriteEcho(0x10, 3025, 2)},    {WriteEcho(0x10, 3027, 2)},  {WriteEcho(0x06, 4002, 0)}};
}

// The window's save starts with its discard read, which waits out 30 ms x 100 + 1000 ms on a quiet
// line; a save given another drain calls that instead, once, on the line's slot before the first step,
// and puts the same twelve requests on the line.
TEST_F(ProcedureTest, WindowSaveKeepsItsDiscardReadAndAGivenDrainReplacesOnlyThat) {
    pty.AnswerRequests(EchoesOfTwelveSteps());
    ParameterForm windowForm = GoodForm();
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(SaveForm({line, 1}, windowForm, SaveValues{ValuesOf(windowForm)}, reporter, sleeper).outcome,
              SaveOutcome::kSaved);
    const double windowMs = test::MillisSince(start);
    // Taken before the second save, while the pair holds the first save's requests alone.
    const auto windowRequests = pty.WaitRequests();

    pty.AnswerRequests(EchoesOfTwelveSteps());
    // A reporter of its own, so that its step count starts at 0 for the second save.
    RecordingReporter drainReporter;
    std::vector<int> drainedSlots;
    // Starts at a number the test does not accept, so a drain that is not called cannot look like
    // one called before step 1.
    std::size_t stepsBeforeDrain = 99;
    const SaveDrain drain = [&](int slot) {
        drainedSlots.push_back(slot);
        stepsBeforeDrain = drainReporter.steps.size();
    };
    ParameterForm cliForm = GoodForm();
    start = std::chrono::steady_clock::now();
    EXPECT_EQ(
        SaveForm({line, 1}, cliForm, SaveValues{ValuesOf(cliForm)}, drainReporter, sleeper, drain).outcome,
        SaveOutcome::kSaved);
    const double drainMs = test::MillisSince(start);
    const auto allRequests = pty.WaitRequests(); // the pair keeps the requests of both saves

    // The sleeper records its pauses without waiting, so the time measured is mostly the discard
    // read. 30 ms x 100 + 1000 ms is 4000, and 10 ms are left for the clock.
    EXPECT_GE(windowMs, 3990) << "the window's discard read waits 4 s on a quiet line";
    // Compared with the first save and not with a fixed limit, so time common to both runs cancels
    // out.
    EXPECT_LT(drainMs, windowMs - 3000) << "the given drain takes the place of that read";
    EXPECT_EQ(drainedSlots, std::vector<int>{line.slot});
    EXPECT_EQ(stepsBeforeDrain, 0u) << "the drain comes before the first step";
    ASSERT_EQ(windowRequests.size(), 12u);
    ASSERT_EQ(allRequests.size(), 24u);
    // The first twelve belong to the earlier save; the later twelve must be the same frames in the
    // same order.
    EXPECT_EQ(std::vector<Bytes>(allRequests.begin() + 12, allRequests.end()), windowRequests);
    EXPECT_EQ(drainReporter.messages, reporter.messages);
}

TEST_F(ProcedureTest, WindowDiscardReadTakesInUpTo100WaitingBytes) {
    Bytes stale(120);
    // Each byte holds its own index, so a lost, repeated or reordered byte shows in the
    // comparison.
    for (std::size_t i = 0; i < stale.size(); ++i)
        stale[i] = static_cast<std::uint8_t>(i);
    pty.Send(stale);
    // All 120 must be waiting, or the first read could end on a gap before it reaches its limit of
    // 100.
    ASSERT_TRUE(WaitPending(pty.slavePath(), 120)) << "the stale bytes never arrived";
    // The limit leaves the other 20 bytes in the queue, where the second call finds them.
    EXPECT_EQ(DiscardReadBeforeSave(line.slot), Bytes(stale.begin(), stale.begin() + 100));
    EXPECT_EQ(DiscardReadBeforeSave(line.slot), Bytes(stale.begin() + 100, stale.end()))
        << "the rest ends the next read 30 ms after its last byte";
}

// --- default load ---

TEST_F(ProcedureTest, DefaultLoadSendsOneRequestToADriveThatAnswers) {
    // 251 is 0xFB, the value that asks for the defaults.
    pty.AnswerRequests({{WriteEcho(0x06, 4002, 251)}});
    EXPECT_EQ(LoadDefaultParameters({line, 1}, reporter, sleeper).status, kStatusOk);
    const auto requests = pty.WaitRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], (Bytes{0x01, 0x06, 0x0F, 0xA2, 0x00, 0xFB, 0x6A, 0xBF}));
    EXPECT_TRUE(reporter.statusLines.empty());
    // A pause belongs to a failed attempt, so success at the first try leaves none.
    EXPECT_TRUE(sleeper.pauses.empty());
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], "Function Code06[8]: 01 06 0f a2 00 fb 6a bf");
}

TEST_F(ProcedureTest, DefaultLoadGivesUpSilentlyAfterThreeBadReplies) {
    // The correct echo without its last byte: seven bytes where eight are due, which gives status
    // 3.
    const Bytes seven{0x01, 0x06, 0x0F, 0xA2, 0x00, 0xFB, 0x6A};
    pty.AnswerRequests({{seven}, {seven}, {seven}});
    EXPECT_EQ(LoadDefaultParameters({line, 1}, reporter, sleeper).status, kStatusLength);
    EXPECT_EQ(pty.WaitRequests().size(), 3u);
    EXPECT_EQ(reporter.statusLines,
              (std::vector<std::string>(3, "3  1[length < 3]  2[LRC] 3[length  erro]")));
    EXPECT_EQ(sleeper.pauses, (std::vector<int>{500, 500, 500}));
    // Here a failure shows in the status lines and the returned status alone; a failed save adds a
    // message.
    EXPECT_TRUE(reporter.messages.empty());
}

// --- motion commands ---

struct MotionCase {
    const char *name;
    MotionCommand command;
    std::uint8_t slave;
    const char *value;
    Bytes request;
    // 0 stands for no pause at all, not for a recorded pause of 0 ms.
    int pauseMs;
};

// GoogleTest finds this by argument lookup and prints the row's name in place of its raw bytes.
void PrintTo(const MotionCase &c, std::ostream *os) {
    *os << c.name;
}

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second
// ::testing::Test next to the one ProcedureTest already has.
class MotionFrames : public ProcedureTest, public ::testing::WithParamInterface<MotionCase> {};

TEST_P(MotionFrames, SendTheCommandFrameAndPause) {
    const MotionCase &c = GetParam();
    // The echo takes its function code from the expected request; address 1, register 2000 and
    // value 1 are the same for each row.
    pty.AnswerRequests({{WriteEcho(c.request[1], 2000, 1)}});
    EXPECT_EQ(
        RunMotionCommand({line, c.slave}, MotionRequestOfText(c.command, c.value), reporter, sleeper).status,
        kStatusOk);
    const auto requests = pty.WaitRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], c.request);
    // A row with 0 expects an empty list, so an unwanted pause fails the test too.
    EXPECT_EQ(sleeper.pauses, c.pauseMs ? std::vector<int>{c.pauseMs} : std::vector<int>{});
    EXPECT_TRUE(reporter.statusLines.empty());
}

// Home and stop write 1 with function 0x06 to 2000 and 2001; the others write a pair with 0x10.
// The register gives the direction, not the sign: Forward500 and Reverse500 carry the same 00 00
// 01 F4 to 2004 and 2006, and a typed -500 goes out negative as FF FF FE 0C. A speed change goes
// to 2010 as a float and is the one command without a pause. The lambda turns the row's name into
// the test's name, so names keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Commands, MotionFrames,
    ::testing::Values(
        MotionCase{
            "Home", MotionCommand::kHome, 1, "", {0x01, 0x06, 0x07, 0xD0, 0x00, 0x01, 0x48, 0x87}, 200},
        MotionCase{
            "Stop", MotionCommand::kStop, 1, "", {0x01, 0x06, 0x07, 0xD1, 0x00, 0x01, 0x19, 0x47}, 200},
        MotionCase{
            "HomeSlave5", MotionCommand::kHome, 5, "", {0x05, 0x06, 0x07, 0xD0, 0x00, 0x01, 0x49, 0x03}, 200},
        MotionCase{"Position1000",
                   MotionCommand::kPosition,
                   1,
                   "1000",
                   {0x01, 0x10, 0x07, 0xD2, 0x00, 0x02, 0x04, 0x00, 0x00, 0x03, 0xE8, 0x59, 0xA4},
                   200},
        MotionCase{"PositionMinus1",
                   MotionCommand::kPosition,
                   1,
                   "-1",
                   {0x01, 0x10, 0x07, 0xD2, 0x00, 0x02, 0x04, 0xFF, 0xFF, 0xFF, 0xFF, 0x58, 0x8E},
                   200},
        MotionCase{"PositionEmpty",
                   MotionCommand::kPosition,
                   1,
                   "",
                   {0x01, 0x10, 0x07, 0xD2, 0x00, 0x02, 0x04, 0x00, 0x00, 0x00, 0x00, 0x59, 0x1A},
                   200},
        MotionCase{"Forward500",
                   MotionCommand::kForward,
                   1,
                   "500",
                   {0x01, 0x10, 0x07, 0xD4, 0x00, 0x02, 0x04, 0x00, 0x00, 0x01, 0xF4, 0xD9, 0x27},
                   200},
        MotionCase{"Reverse500",
                   MotionCommand::kReverse,
                   1,
                   "500",
                   {0x01, 0x10, 0x07, 0xD6, 0x00, 0x02, 0x04, 0x00, 0x00, 0x01, 0xF4, 0x58, 0xFE},
                   200},
        MotionCase{"ForwardMinus500",
                   MotionCommand::kForward,
                   1,
                   "-500",
                   {0x01, 0x10, 0x07, 0xD4, 0x00, 0x02, 0x04, 0xFF, 0xFF, 0xFE, 0x0C, 0x99, 0x71},
                   200},
        MotionCase{"Speed300",
                   MotionCommand::kChangeSpeed,
                   1,
                   "300",
                   {0x01, 0x10, 0x07, 0xDA, 0x00, 0x02, 0x04, 0x43, 0x96, 0x00, 0x00, 0xAD, 0x14},
                   0},
        MotionCase{"Speed12_34",
                   MotionCommand::kChangeSpeed,
                   1,
                   "12.34",
                   {0x01, 0x10, 0x07, 0xDA, 0x00, 0x02, 0x04, 0x41, 0x45, 0x70, 0xA4, 0x79, 0x2E},
                   0}),
    [](const auto &p) { return std::string(p.param.name); });

// A command with the status line it must report for the same faulty reply.
struct MotionFailureCase {
    MotionCommand command;
    std::string statusLine;
};

void PrintTo(const MotionFailureCase &c, std::ostream *os) {
    *os << c.statusLine;
}

class MotionFailures : public ProcedureTest, public ::testing::WithParamInterface<MotionFailureCase> {};

// One scripted reply is enough: a motion command is not repeated after a failure, so exactly one
// status line is expected.
TEST_P(MotionFailures, ReportTheStatusAsTheirRowSays) {
    pty.AnswerRequests({{Bytes{0x01, 0x10, 0x07, 0xD2, 0x00, 0x02, 0x00}}}); // 7 bytes: length mismatch
    // The request is built directly with both a whole number and a speed, so one line serves
    // commands of either kind.
    EXPECT_EQ(RunMotionCommand({line, 1}, {GetParam().command, 1000, 300.0f}, reporter, sleeper).status,
              kStatusLength);
    pty.WaitRequests();
    EXPECT_EQ(reporter.statusLines, (std::vector<std::string>{GetParam().statusLine}));
    // A faulty reply does not reach the receive line.
    EXPECT_TRUE(received.empty());
}

const std::string kLongStatus3 = "3  1[length < 3]  2[LRC] 3[length  erro]";
// The commands that carry a typed position or distance report the bare number; home, stop and the
// speed change report the long write form.
INSTANTIATE_TEST_SUITE_P(Commands, MotionFailures,
                         ::testing::Values(MotionFailureCase{MotionCommand::kHome, kLongStatus3},
                                           MotionFailureCase{MotionCommand::kStop, kLongStatus3},
                                           MotionFailureCase{MotionCommand::kPosition, "3"},
                                           MotionFailureCase{MotionCommand::kForward, "3"},
                                           MotionFailureCase{MotionCommand::kReverse, "3"},
                                           MotionFailureCase{MotionCommand::kChangeSpeed, kLongStatus3}));

// --- status poll ---

TEST_F(ProcedureTest, PollShowsTheFourLabelTexts) {
    pty.AnswerRequests({{Bytes{0x01, 0x03, 0x10, 0x00, 0x00, 0x03, 0xE8, 0x00, 0x00, 0x07, 0xD0,
                               0x00, 0x00, 0x43, 0x96, 0x00, 0x00, 0x00, 0x00, 0xEC, 0x82}}});
    const DriveStatusPoll poll = PollDriveStatus({line, 1}, reporter);
    const auto requests = pty.WaitRequests();
    ASSERT_EQ(requests.size(), 1u);
    // 0x03E8 is register 1000 and 8 the number of registers, which makes the 16 data bytes of the
    // reply above.
    EXPECT_EQ(requests[0], (Bytes{0x01, 0x03, 0x03, 0xE8, 0x00, 0x08, 0xC4, 0x7C}));
    EXPECT_EQ(poll.exchange.status, kStatusOk);
    // Fatal, because the lines below dereference the texts.
    ASSERT_TRUE(poll.texts.has_value());
    EXPECT_EQ(poll.texts->currentPos, "Current Pos:1000");
    EXPECT_EQ(poll.texts->objectPos, "Object Pos:2000");
    EXPECT_EQ(poll.texts->runState, "State:Idle[000]");
    EXPECT_EQ(poll.texts->objectRpm, "ObjectRpm：300.0");
    EXPECT_TRUE(reporter.statusLines.empty());
}

TEST_F(ProcedureTest, PollFailureShowsTheBareStatusAndNoTexts) {
    // The byte count promises 16 data bytes but the frame ends after two. Those two are taken as
    // the CRC, so the status is 2 and not 3.
    pty.AnswerRequests({{Bytes{0x01, 0x03, 0x10, 0x00, 0x00}}});
    const DriveStatusPoll poll = PollDriveStatus({line, 1}, reporter);
    pty.WaitRequests();
    EXPECT_EQ(poll.exchange.status, kStatusCrc);
    // The send has a status of its own, which stays good here: the request went out and only the
    // answer was bad.
    EXPECT_EQ(poll.sendStatus, kStatusOk);
    EXPECT_FALSE(poll.texts.has_value());
    EXPECT_EQ(reporter.statusLines, (std::vector<std::string>{"2"}));
}

TEST(PollWithoutPort, GivesNotSentSoTheWindowStopsPolling) {
    // Clears the port table first, so that a port left by another test cannot serve the default
    // line.
    ResetPortTable();
    RecordingReporter reporter;
    const DriveStatusPoll poll = PollDriveStatus({ModbusLine{}, 1}, reporter);
    EXPECT_EQ(poll.exchange.status, kStatusNotSent);
    // Both statuses are 4 here. In the failed poll above the send status was good, and that
    // difference tells a closed port from a bad reply.
    EXPECT_EQ(poll.sendStatus, kStatusNotSent);
    EXPECT_EQ(reporter.statusLines, (std::vector<std::string>{"4"}));
}

} // namespace
} // namespace vexlor
