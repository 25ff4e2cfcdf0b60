// The run over drives and lines: which calls each line's work gets, on which thread, in which order;
// a line that does not open; a scheduler in place of the one-after-another loop; line lists; the check
// of a typed port text and the target it reads.
#include "commission/drive_run.h"

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <thread>

namespace vexlor {
namespace {

// Records the calls of one line and the threads they came from.
class RecordingLine : public LineWork {
  public:
    explicit RecordingLine(bool opens) : opens_(opens) {}
    // The comma operator notes the call first and then yields opens_, so a refused open is
    // recorded as well.
    bool Open() override { return Note("open"), opens_; }
    void RunDrive(std::uint8_t slave) override { Note("drive " + std::to_string(slave)); }
    void LineFailed(std::uint8_t slave) override { Note("failed " + std::to_string(slave)); }
    void Close() override { Note("close"); }

    // Neither container has a lock. The line's calls fill them during the run, and the tests read
    // them only after RunOverLines has returned.
    std::vector<std::string> calls;
    std::set<std::thread::id> threads;

  private:
    void Note(const std::string &call) {
        calls.push_back(call);
        threads.insert(std::this_thread::get_id());
    }
    bool opens_;
};

// The cast holds because the factories in these tests make nothing but RecordingLine. The pointers
// are borrowed, so the vector passed in must outlive the result.
std::vector<RecordingLine *> Recorded(const std::vector<std::unique_ptr<LineWork>> &lines) {
    std::vector<RecordingLine *> out;
    for (const auto &line : lines)
        out.push_back(static_cast<RecordingLine *>(line.get()));
    return out;
}

// What a line that opens records for slaves 1 and 5 when its drives run one after another.
const std::vector<std::string> kTwoDrives = {"open", "drive 1", "drive 5", "close"};

TEST(DriveRun, OneLineRunsItsDrivesInOrderOnTheCallingThread) {
    OneDriveAfterAnother scheduler;
    const auto lines = RunOverLines(
        RunPlan{{"COM3"}, {1, 5}}, [](std::size_t) { return std::make_unique<RecordingLine>(true); },
        scheduler);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Recorded(lines)[0]->calls, kTwoDrives);
    // A single line gets no thread of its own: the only id recorded is the caller's.
    EXPECT_EQ(Recorded(lines)[0]->threads, std::set<std::thread::id>{std::this_thread::get_id()});
}

// Each line in a thread of its own, all of its calls there; a line that does not open fails each of its
// drives and is not closed; the other lines are not held up by it.
TEST(DriveRun, LinesRunInThreadsOfTheirOwnAndAFailedOpenFailsItsDrives) {
    OneDriveAfterAnother scheduler;
    std::vector<std::size_t> made;
    const auto lines = RunOverLines(
        RunPlan{{"COM3", "COM4", "tcp://127.0.0.1:4001"}, {1, 5}},
        [&made](std::size_t i) {
            made.push_back(i);
            // Index 1, COM4, is the line that refuses to open; its neighbours on both sides have
            // to run in full.
            return std::make_unique<RecordingLine>(i != 1);
        },
        scheduler);
    // One factory call per line, in plan order. The lambda appends to made without a lock, so it
    // relies on these calls not overlapping.
    EXPECT_EQ(made, (std::vector<std::size_t>{0, 1, 2}));
    const auto recorded = Recorded(lines);
    ASSERT_EQ(recorded.size(), 3u);
    EXPECT_EQ(recorded[0]->calls, kTwoDrives);
    EXPECT_EQ(recorded[1]->calls, (std::vector<std::string>{"open", "failed 1", "failed 5"}));
    EXPECT_EQ(recorded[2]->calls, kTwoDrives);
    std::set<std::thread::id> all;
    for (const RecordingLine *line : recorded) {
        // One id per line means open, drives and close all ran on the same thread. It also has to
        // hold before begin() is dereferenced.
        ASSERT_EQ(line->threads.size(), 1u);
        all.insert(*line->threads.begin());
    }
    EXPECT_EQ(all.size(), 3u);
    EXPECT_EQ(all.count(std::this_thread::get_id()), 0u);
}

// The seam a scheduler that interleaves drives takes: the run hands it the open line and the slaves.
TEST(DriveRun, TheSchedulerDecidesTheTurns) {
    // Walks the slaves backwards, so 1, 2, 3 run as 3, 2, 1. It calls neither Open nor Close, yet
    // both are recorded around the drives: they belong to the run, not to the scheduler.
    struct LastFirst : LineScheduler {
        void RunDrives(LineWork &line, const std::vector<std::uint8_t> &slaves) override {
            for (auto it = slaves.rbegin(); it != slaves.rend(); ++it)
                line.RunDrive(*it);
        }
    } scheduler;
    const auto lines = RunOverLines(
        RunPlan{{"COM3"}, {1, 2, 3}}, [](std::size_t) { return std::make_unique<RecordingLine>(true); },
        scheduler);
    EXPECT_EQ(Recorded(lines)[0]->calls,
              (std::vector<std::string>{"open", "drive 3", "drive 2", "drive 1", "close"}));
}

// An empty lines vector marks a refusal, and only then is error compared.
struct LineListCase {
    const char *text;
    std::vector<std::string> lines; // empty: refused
    const char *error;
};

class LineListTest : public ::testing::TestWithParam<LineListCase> {};

TEST_P(LineListTest, ParsesOrRefusesWithItsReason) {
    std::string error;
    const auto lines = ParseLineList(GetParam().text, error);
    if (GetParam().lines.empty()) {
        EXPECT_FALSE(lines);
        EXPECT_EQ(error, GetParam().error);
    } else {
        ASSERT_TRUE(lines) << error;
        std::vector<std::string> texts;
        for (const PortLine &line : *lines) {
            texts.push_back(line.text);
            EXPECT_EQ(LineName(line.target), line.text); // read into its target, not only split
        }
        EXPECT_EQ(texts, GetParam().lines);
    }
    // Checked for accepted and refused texts alike, as the comma alone decides: "COM3" parses into
    // a list of one line but is not list text, while "COM3,,COM4" is list text although it is
    // refused.
    EXPECT_EQ(IsLineListText(GetParam().text), std::string(GetParam().text).find(',') != std::string::npos);
}

// An empty or repeated entry is reported with the whole list quoted, a bad port with only its own
// text, as 'COM0' shows.
INSTANTIATE_TEST_SUITE_P(
    Texts, LineListTest,
    ::testing::Values(LineListCase{"COM3,/dev/ttyUSB0,tcp://10.0.0.5:4001",
                                   {"COM3", "/dev/ttyUSB0", "tcp://10.0.0.5:4001"},
                                   ""},
                      LineListCase{"COM3", {"COM3"}, ""},
                      LineListCase{"COM3,,COM4", {}, "'COM3,,COM4': an empty line in the list"},
                      LineListCase{"COM3,COM4,COM3", {}, "'COM3,COM4,COM3': the line COM3 is given twice"},
                      LineListCase{"COM3,COM0",
                                   {},
                                   "'COM0' is not a port: give COM1 to COM30, a device path, "
                                   "tcp://HOST:PORT or mbtcp://HOST"}));

struct PortOptionCase {
    const char *text;
    std::optional<PortTextTarget> target; // nothing: refused
    std::string problem;
};

// GoogleTest finds this by argument-dependent lookup and prints the typed text for a failing case;
// without it the struct would show as raw bytes.
void PrintTo(const PortOptionCase &c, std::ostream *os) {
    *os << c.text;
}

// comNumber and devicePath keep their defaults. The test compares them too, so a network address
// that also set one of them would fail.
PortTextTarget Network(PortTextKind kind, const char *host, int port) {
    PortTextTarget t;
    t.kind = kind;
    t.host = host;
    t.tcpPort = port;
    return t;
}

class PortOptionTest : public ::testing::TestWithParam<PortOptionCase> {};

TEST_P(PortOptionTest, ReadsTheTargetOrSaysWhy) {
    const PortOptionCase &c = GetParam();
    std::string problem;
    const std::optional<PortLine> line = ReadPortOption(c.text, problem);
    if (!c.target) {
        EXPECT_FALSE(line);
        EXPECT_EQ(problem, c.problem);
        // Leaves before the checks below, which dereference line and c.target; both are empty for
        // a refused text.
        return;
    }
    ASSERT_TRUE(line) << problem;
    EXPECT_EQ(line->text, c.text);
    EXPECT_EQ(line->target.kind, c.target->kind);
    EXPECT_EQ(line->target.comNumber, c.target->comNumber);
    EXPECT_EQ(line->target.devicePath, c.target->devicePath);
    EXPECT_EQ(line->target.host, c.target->host);
    EXPECT_EQ(line->target.tcpPort, c.target->tcpPort);
}

const std::string kNotAPort =
    "is not a port: give COM1 to COM30, a device path, tcp://HOST:PORT or mbtcp://HOST";

// COM30 and COM31 sit on either side of the upper bound, COM0 just below the lower one. The scheme
// may be in capitals, but "com3" is refused. mbtcp without a port gets 502 and its IPv6 host loses
// the brackets, whereas tcp has no default port and is refused with a reason of its own.
INSTANTIATE_TEST_SUITE_P(
    Texts, PortOptionTest,
    ::testing::Values(PortOptionCase{"COM3", ComLine(3), ""}, PortOptionCase{"COM30", ComLine(30), ""},
                      PortOptionCase{"/dev/pts/7", DeviceLine("/dev/pts/7"), ""},
                      PortOptionCase{"TCP://10.0.0.5:4001", Network(PortTextKind::RtuOverTcp, "10.0.0.5", 4001), ""},
                      PortOptionCase{"mbtcp://[::1]", Network(PortTextKind::ModbusTcp, "::1", 502), ""},
                      PortOptionCase{"COM0", std::nullopt, "'COM0' " + kNotAPort},
                      PortOptionCase{"COM31", std::nullopt, "'COM31' " + kNotAPort},
                      PortOptionCase{"COM1abc", std::nullopt, "'COM1abc' " + kNotAPort},
                      PortOptionCase{"com3", std::nullopt, "'com3' " + kNotAPort},
                      PortOptionCase{"tcp://10.0.0.5", std::nullopt, "'tcp://10.0.0.5': tcp://HOST:PORT needs a port"}));

} // namespace
} // namespace vexlor
