// The trend window: it takes the main window's good polls (and nothing else), pauses, clears and
// exports what it plots as CSV and PNG.
#include "app/display_language.h"
#include "app/main_dialog_ids.h"
#include "app/trend_plot.h"
#include "app/trend_window.h"
#include "app/window_texts.h"
#include "common/utc_text.h"
#include "tests/app_drive/drive_window_fixture.h"
#include "tests/support/scratch_dir.h"
#include "ui/canvas.h"
#include "ui/event_loop.h"
#include "ui/file_dialog.h"
#include "ui/message_box.h"
#include "ui/test_input.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace vexlor::app::test {
namespace {

namespace id = trend_ids;
using namespace std::chrono_literals;

// Read as binary because the PNG signature holds a \r\n that a text mode with line end conversion
// could change. A missing file gives an empty string.
std::string ReadFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Sets just the four values the tests look at; whatever else the struct holds keeps its default.
// The state defaults to 1, shown as "Run".
DriveStatusValues Values(int current, int object, float rpm, std::uint16_t state = 1) {
    DriveStatusValues v;
    v.currentPos = current;
    v.objectPos = object;
    v.objectRpm = rpm;
    v.runState = state;
    return v;
}

// A canvas that counts what is drawn and keeps the texts.
struct RecordingCanvas : ui::Canvas {
    // A fixed size, and fixed text measures below, make the layout independent of fonts and of the
    // real window.
    int Width() const override { return 600; }
    int Height() const override { return 300; }
    void FillRect(int, int, int, int, ui::Colour) override {}
    void FrameRect(int, int, int, int, ui::Colour) override {}
    void Line(int, int, int, int, ui::Colour) override {}
    void Polyline(const ui::CanvasPoint *points, std::size_t count, ui::Colour, int) override {
        polylines.emplace_back(points, points + count);
    }
    void Text(int, int, std::string_view text, ui::Colour, ui::TextAlign) override {
        texts.emplace_back(text);
    }
    // Six units per byte, not per character: "当前位置" is 12 bytes in UTF-8 and counts as 72.
    int TextWidth(std::string_view text) override { return static_cast<int>(text.size()) * 6; }
    int TextHeight() override { return 12; }
    std::vector<std::vector<ui::CanvasPoint>> polylines;
    std::vector<std::string> texts;
};

// The window is not opened here, so each test does that itself. Save requests and message texts
// are caught in `requests` and `messages` instead of being shown, because a real dialog would hold
// the test.
class TrendWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ui::SetSaveFileHook([this](const ui::SaveFileRequest &request) -> std::optional<std::string> {
            // Recorded before the answer is given, so a cancelled dialog is counted as well.
            requests.push_back(request);
            return answer;
        });
        ui::SetMessageBoxHook([this](const std::string &text) { messages.push_back(text); });
    }
    void TearDown() override {
        // Both hooks hold `this` and must not outlive the fixture.
        ui::SetSaveFileHook({});
        ui::SetMessageBoxHook({});
    }
    std::string Text(int control) const { return trend.GetDlgItemText(control); }

    vexlor::test::ScratchDir scratch;
    CTrendWnd trend;
    std::vector<ui::SaveFileRequest> requests;
    std::optional<std::string> answer;
    std::vector<std::string> messages;
};

TEST_F(TrendWindowTest, OpensWithoutAModalLoopAndCountsPolls) {
    trend.Open();
    ASSERT_TRUE(trend.IsWindowCreated());
    EXPECT_EQ(trend.GetWindowText(), "运行曲线");
    EXPECT_EQ(Text(id::kStatus), "0 次查询");
    // The time stamps are made up rather than waited for, and lie in the past so that no poll is
    // later than the plot's end.
    const auto t0 = TrendClock::now() - 60s;
    for (int i = 0; i < 5; ++i)
        trend.AddPoll(t0 + i * 1s, Values(i * 100, 400, 30.0f));
    // Five polls span four seconds: four intervals in 4 s give 1.0 per second, not 5 / 4.
    EXPECT_EQ(Text(id::kStatus), "5 次查询, 最后 " + LocalClockMillis(t0 + 4s) + ", 每秒 1.0 次");
    trend.Open(); // again: the same window, the data kept
    EXPECT_EQ(trend.Samples().Samples().size(), 5u);

    RecordingCanvas canvas;
    trend.PaintPlot(canvas);
    // The series come first, at 0 to 2, and the legend's samples after them; the checks below rely
    // on that order.
    ASSERT_EQ(canvas.polylines.size(), 3u + 3u); // three series, then the legend's three samples
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ(canvas.polylines[s].size(), 5u);
    // Current Pos rises: its points climb (y falls) from poll to poll.
    const auto &current = canvas.polylines[1];
    for (std::size_t i = 1; i < current.size(); ++i) {
        EXPECT_GT(current[i].x, current[i - 1].x);
        EXPECT_LT(current[i].y, current[i - 1].y);
    }
    EXPECT_NE(std::find(canvas.texts.begin(), canvas.texts.end(), "当前位置"), canvas.texts.end());
    EXPECT_NE(std::find(canvas.texts.begin(), canvas.texts.end(), "目标速度"), canvas.texts.end());
}

// Minutes without a poll are no flat line: the lines break over the gap, each run of polls drawn alone.
TEST_F(TrendWindowTest, AGapWithoutPollsBreaksTheLines) {
    trend.Open();
    // The first run ends at t0 + 1 s and the second begins at t0 + 90 s, a gap of 89 s between
    // polls that are otherwise 500 ms apart.
    const auto t0 = TrendClock::now() - 120s;
    for (int i = 0; i < 3; ++i)
        trend.AddPoll(t0 + i * 500ms, Values(i, 10, 30.0f));
    for (int i = 0; i < 4; ++i)
        trend.AddPoll(t0 + 90s + i * 500ms, Values(i, 10, 30.0f));
    RecordingCanvas canvas;
    trend.PaintPlot(canvas);
    ASSERT_EQ(canvas.polylines.size(), 2u * 3u + 3u); // two runs of three series, the legend
    // The lines are drawn run by run: 0 to 2 belong to the first run with three polls, 3 to 5 to
    // the second with four. So 1 and 4 below are the same series on either side of the gap.
    EXPECT_EQ(canvas.polylines[0].size(), 3u);
    EXPECT_EQ(canvas.polylines[3].size(), 4u);
    EXPECT_LT(canvas.polylines[1].back().x, canvas.polylines[4].front().x);
    // The gap must not count as polling time: seven polls over the whole 91.5 s would give less
    // than 0.1 per second.
    EXPECT_DOUBLE_EQ(TrendPollRate(trend.Samples().Samples()), 2.0);
}

TEST_F(TrendWindowTest, PauseDropsPollsAndFreezesTheTimeAxisClearEmpties) {
    trend.Open();
    const TrendClock::time_point polled = TrendClock::now();
    trend.AddPoll(polled, Values(1, 2, 3.0f));
    ui::test::Click(trend, id::kPause);
    EXPECT_TRUE(trend.IsPaused());
    EXPECT_EQ(Text(id::kPause), "继续");
    // With a single poll there is no interval to measure, so the status has no rate.
    EXPECT_EQ(Text(id::kStatus), "1 次查询, 最后 " + LocalClockMillis(polled) + ", 已暂停");
    const TrendClock::time_point frozen = trend.PlotEnd();
    trend.AddPoll(TrendClock::now(), Values(5, 6, 7.0f));
    EXPECT_EQ(trend.Samples().Samples().size(), 1u);
    // Lets real time pass and the window's pending events run; an axis that still followed the
    // clock would have moved by then.
    ui::ProcessEventsFor(20);
    EXPECT_EQ(trend.PlotEnd(), frozen);
    ui::test::Click(trend, id::kPause);
    EXPECT_FALSE(trend.IsPaused());
    EXPECT_EQ(Text(id::kPause), "暂停");
    ui::test::Click(trend, id::kClear);
    EXPECT_TRUE(trend.Samples().Empty());
    EXPECT_EQ(Text(id::kStatus), "0 次查询");
    RecordingCanvas canvas;
    trend.PaintPlot(canvas);
    EXPECT_NE(std::find(canvas.texts.begin(), canvas.texts.end(), "尚无查询数据 (勾选\"查询运行参数\")"),
              canvas.texts.end());
}

TEST(TrendSpanTest, ShowsTheShortestSpanThatHoldsThePolls) {
    // Taken once and used for all cases, so each age is exact and the limits can be tested to the
    // second.
    const TrendClock::time_point end = TrendClock::now();
    const struct {
        std::chrono::seconds age;
        std::chrono::seconds span;
    } cases[] = {{0s, 60s}, {60s, 60s}, {61s, 120s}, {150s, 300s}, {300s, 300s}, {301s, 600s}, {600s, 600s}};
    // The spans step through 60, 120, 300 and 600 s, and each limit still belongs to its span: an
    // age of 60 s stays at 60, while 61 s goes on to 120.
    for (const auto &c : cases) {
        TrendSamples samples;
        samples.Add(end - c.age, Values(0, 0, 0.0f));
        samples.Add(end, Values(0, 0, 0.0f));
        EXPECT_EQ(TrendShownSpan(samples, end), c.span) << c.age.count();
    }
    // Without polls there is no age to go by, and the shortest span is shown.
    EXPECT_EQ(TrendShownSpan(TrendSamples{}, end), 60s);
}

TEST_F(TrendWindowTest, KeepsTenMinutesOfPolls) {
    const auto t0 = TrendClock::now() - 20min;
    TrendSamples samples;
    for (int i = 0; i <= 2400; ++i) // twenty minutes at 500 ms
        samples.Add(t0 + i * 500ms, Values(i, i, 1.0f));
    // The newest poll is number 2400 at 20 minutes, so number 1200 is exactly ten minutes old and
    // still kept: 1200 to 2400 are 1201 polls. Each poll carries its number as its position, which
    // the next check reads.
    ASSERT_EQ(samples.Samples().size(), 1201u);
    EXPECT_EQ(samples.Samples().front().values.currentPos, 1200);
    samples.Add(t0, Values(0, 0, 0.0f)); // the clock was set back: a new start
    EXPECT_EQ(samples.Samples().size(), 1u);
}

TEST_F(TrendWindowTest, ExportsCsvInTheStatusColumnsAndAPng) {
    trend.Open();
    // A fixed time, so that the exported text can be compared as a whole.
    const auto t0 =
        TrendClock::time_point(std::chrono::milliseconds(1798705265123)); // 2026-12-31T08:21:05.123Z
    trend.AddPoll(t0, Values(1000, 2000, 300.0f, 0));
    // Chosen for a negative position and a speed with a fraction; the 300.0 above is written as
    // 300, without a decimal point.
    trend.AddPoll(t0 + 500ms, Values(-200, 0, 120.5f, 1));
    answer = scratch.File("trend.csv");
    ui::test::Click(trend, id::kExportCsv);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].extension, "csv");
    EXPECT_EQ(ReadFile(*answer),
              "time,status,error,currentPos,objectPos,runState,runStateText,objectRpm\n"
              "2026-12-31T08:21:05.123Z,0,,1000,2000,0x0000,State:Idle[000],300\n"
              "2026-12-31T08:21:05.623Z,0,,-200,0,0x0001,State:Run..[001]...,120.5\n");

    answer = scratch.File("trend.png");
    ui::test::Click(trend, id::kExportPng);
    const std::string png = ReadFile(*answer);
    // The signature takes 8 bytes, the chunk's length and type 8 more, then width and height 4
    // each. They end at byte 24, so this check keeps the reads below inside the string.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // The image has the plot's size (IHDR width and height, big-endian).
    const auto be32 = [&](std::size_t at) {
        // Each byte is cast first because char may be signed: a byte from 0x80 up would otherwise
        // become negative and fill the higher bytes with ones.
        return (std::uint8_t(png[at]) << 24) | (std::uint8_t(png[at + 1]) << 16) |
               (std::uint8_t(png[at + 2]) << 8) | std::uint8_t(png[at + 3]);
    };
    EXPECT_EQ(be32(16), ui::CanvasWidth(trend, id::kPlot));
    EXPECT_EQ(be32(20), ui::CanvasHeight(trend, id::kPlot));
    EXPECT_TRUE(messages.empty());
}

TEST_F(TrendWindowTest, ACancelledExportWritesNothingAFailedOneSaysWhy) {
    trend.Open();
    ui::test::Click(trend, id::kExportCsv); // answer: cancelled
    EXPECT_TRUE(messages.empty());
    // The folder is never created, so opening the file fails, and the system's own reason must end
    // up in the message.
    answer = scratch.File("no-such-folder/trend.csv");
    ui::test::Click(trend, id::kExportCsv);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "保存失败: cannot write " + *answer + ": No such file or directory");
}

TEST_F(TrendWindowTest, EveryTextHasItsEnglish) {
    trend.Open();
    const TrendClock::time_point polled = TrendClock::now();
    // Two polls one second apart and the pause below bring out every part of the status text:
    // count, last time, rate and paused.
    trend.AddPoll(polled - 1s, Values(1, 2, 3.0f));
    trend.AddPoll(polled, Values(1, 2, 3.0f));
    ui::test::Click(trend, id::kPause);
    ShowLanguage(Language::English);
    trend.RefreshLanguage();
    EXPECT_EQ(trend.GetWindowText(), "Trend");
    for (const ui::ControlTemplate &c : TrendTemplate().controls)
        if (c.caption && *c.caption) {
            EXPECT_TRUE(EnglishText(c.caption)) << c.caption;
        }
    EXPECT_EQ(InShownLanguage(Text(id::kStatus)), "2 polls, last " + LocalClockMillis(polled) + ", 1.0/s, paused");
    // The form without a rate, which the two polls of this test do not produce.
    EXPECT_EQ(InShownLanguage("3 次查询, 最后 12:00:00.000, 已暂停"), "3 polls, last 12:00:00.000, paused");
    EXPECT_EQ(InShownLanguage(Text(id::kPause)), "Resume");
    RecordingCanvas canvas;
    trend.PaintPlot(canvas);
    // Texts made up only of digits, signs, dots, blanks and the letters of "rpm" are axis labels
    // such as "-20.0 rpm" and need no translation.
    for (const std::string &t : canvas.texts)
        if (t.find_first_not_of("-0123456789. rpm") != std::string::npos) {
            EXPECT_TRUE(EnglishText(t)) << t;
        }
    ShowLanguage(Language::Chinese);
}

TEST_F(TrendWindowTest, CloseDestroysTheWindowAndKeepsTheData) {
    trend.Open();
    trend.AddPoll(TrendClock::now(), Values(1, 2, 3.0f));
    ui::test::Click(trend, ui::kIdCancel);
    // The window goes away only while events are processed, not within the click, so the test
    // waits for it, for up to a second.
    ASSERT_TRUE(ui::ProcessEventsUntil([&] { return !trend.IsWindowCreated(); }, 1000));
    trend.AddPoll(TrendClock::now(), Values(1, 2, 3.0f)); // taken while closed
    trend.Open();
    // Only the start is compared, as the time of the last poll is not known here. The count of 2
    // shows that the poll from before closing and the one taken while closed are both there.
    EXPECT_EQ(Text(id::kStatus).rfind("2 次查询, 最后 ", 0), 0u) << Text(id::kStatus);
}

// The main window's polls of a moving motor reach the trend; failed polls do not.
using TrendFromMainWindowTest = DriveWindowTest;

TEST_F(TrendFromMainWindowTest, GoodPollsOfAMovingMotorReachTheTrend) {
    OpenOnSimulator();
    dialog->m_wndTrend.Open();
    ASSERT_TRUE(dialog->m_wndTrend.IsWindowCreated());
    Type(kIdNewRpm, "60");
    Click(kIdChangeSpeed);
    Type(kIdMoveSteps, "3200");
    Click(kIdForward);
    Click(kIdPolling);
    // A reference to the window's own samples, so the wait below sees them grow.
    const TrendSamples &samples = dialog->m_wndTrend.Samples();
    // Idle by itself is not enough: three polls are asked for as well, so that there is a course
    // to look at and not just an end point.
    ASSERT_TRUE(WaitFor(
        [&] { return Text(kIdStateLine) == "State:Idle[000]" && samples.Samples().size() >= 3; }, 8000));
    EXPECT_EQ(samples.Samples().back().values.currentPos, 3200);
    EXPECT_EQ(samples.Samples().back().values.objectPos, 3200);
    bool moving = false;
    // Strictly between start and goal, because polls at 0 or 3200 could also come from a motor
    // that jumped.
    for (const TrendSample &s : samples.Samples())
        moving = moving || (s.values.currentPos > 0 && s.values.currentPos < 3200);
    EXPECT_TRUE(moving) << "no poll on the way";

    const std::size_t good = samples.Samples().size();
    Fault("silent");
    // "1" is the status of a request without reply, so once it is shown a poll has surely failed
    // and the unchanged count means something.
    ASSERT_TRUE(WaitFor([&] { return Text(kIdReceiveLine) == "1"; }, 8000));
    EXPECT_EQ(samples.Samples().size(), good);
}

} // namespace
} // namespace vexlor::app::test
