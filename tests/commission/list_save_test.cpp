// The save of a form into the drives of one scripted line, interleaved: every drive gets the steps of a
// single save in their order, at least 100 ms apart, and keeps its own address; a silent drive costs
// its own save only; a stop ends every drive at a step boundary; the reporters' calls come from the
// drives' threads. The default load of a line's drives likewise.
#include "commission/list_save.h"

#include "commission/backup.h"
#include "commission/raw_words.h"
#include "commission/save_drain.h"
#include "serial/port_table.h"
#include "tests/support/drive_peer.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace vexlor::test {
namespace {

using Clock = std::chrono::steady_clock;

// One request as the peer framed it.
struct Seen {
    std::uint8_t address;
    std::uint8_t function;
    std::uint16_t firstRegister;
    Clock::time_point at;
};

// What one drive's reporter heard: the steps, from which thread, and its backup.
struct DriveRecord {
    std::vector<std::thread::id> threads;
    std::vector<int> steps, confirmed;
    std::vector<std::string> messages;
    std::string backupPath;
    std::function<void()> onBackup;
};

// A drive's reporter (the list's run owns it), writing into the test's record of that drive.
class StepRecorder : public DriveSaveReporter {
  public:
    explicit StepRecorder(DriveRecord &record) : r_(record) {}
    void ShowStatusLine(const std::string &) override { Note(); }
    void ShowMessage(const std::string &text) override {
        Note();
        r_.messages.push_back(text);
    }
    void OnSaveStep(int number, int, const std::string &) override {
        Note();
        r_.steps.push_back(number);
    }
    void OnSaveStepWritten(int number) override {
        Note();
        r_.confirmed.push_back(number);
    }
    void OnBackup(const DriveBackup &backup) override {
        Note();
        r_.backupPath = backup.path;
        if (r_.onBackup)
            r_.onBackup();
    }

  private:
    void Note() { r_.threads.push_back(std::this_thread::get_id()); }
    DriveRecord &r_;
};

// A scripted line with drives at the given addresses, each holding other values than the form writes
// (step subdivision 3200 becomes 1600), every request recorded with its time.
class ListSaveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetPortTable();
        line.slot = OpenPortPath(peer.devicePath(), 9600, nullptr);
        ASSERT_GE(line.slot, 0);
        RegisterWords words = FactoryRegisters(1);
        words[3014] = 1600;
        order.form = FormOfWords(words); // its device address is 1: no drive below gets it
        order.backUp = false;
        order.backupFolder = dir.File("backups");
        order.port = "COM3";
        order.drain = [](int slot) { DrainBeforeSave(slot, 9600, false); };
        peer.SetFault([this](const PeerRequest &r) {
            std::lock_guard<std::mutex> lock(seenMutex);
            seen.push_back({r.address, r.function, r.firstRegister, Clock::now()});
            if (onRequest)
                onRequest(r);
            return PeerFault{};
        });
    }
    void TearDown() override { ClosePort(line.slot); }

    void AddDrives(const std::vector<std::uint8_t> &addresses) {
        for (const std::uint8_t a : addresses)
            peer.AddDrive(a);
    }

    std::vector<DriveSaveResult> Save(const std::vector<std::uint8_t> &slaves, const StopRequest &stop = {}) {
        const std::thread::id caller = std::this_thread::get_id();
        return SaveDrives(
            line, slaves, order,
            [&](std::uint8_t slave) {
                EXPECT_EQ(std::this_thread::get_id(), caller);
                made.push_back(slave);
                return std::make_unique<StepRecorder>(reporters[slave]);
            },
            stop);
    }

    // The write requests one drive got (the save's steps), in order.
    std::vector<Seen> WritesTo(std::uint8_t address) {
        std::lock_guard<std::mutex> lock(seenMutex);
        std::vector<Seen> writes;
        for (const Seen &s : seen)
            if (s.address == address && s.function != 0x03)
                writes.push_back(s);
        return writes;
    }
    static std::vector<std::uint16_t> Registers(const std::vector<Seen> &writes) {
        std::vector<std::uint16_t> regs;
        for (const Seen &s : writes)
            regs.push_back(s.firstRegister);
        return regs;
    }

    // The steps of a single save of the form into one drive of its own line: the order every drive of
    // a list must get.
    std::vector<std::uint16_t> SingleSaveSteps() {
        DrivePeer alone;
        alone.AddDrive(1);
        std::vector<std::uint16_t> regs;
        std::mutex m;
        alone.SetFault([&](const PeerRequest &r) {
            std::lock_guard<std::mutex> lock(m);
            if (r.function != 0x03)
                regs.push_back(r.firstRegister);
            return PeerFault{};
        });
        ModbusLine own;
        own.slot = OpenPortPath(alone.devicePath(), 9600, nullptr);
        DriveRecord record;
        StepRecorder reporter(record);
        const DriveSaveResult r = SaveDrive({own, 1}, order, reporter, {});
        ClosePort(own.slot);
        EXPECT_EQ(r.outcome, DriveSaveOutcome::kSaved) << r.message;
        std::lock_guard<std::mutex> lock(m);
        return regs;
    }

    DrivePeer peer;
    ScratchDir dir;
    ModbusLine line;
    DriveSaveOrder order;
    std::mutex seenMutex;
    std::vector<Seen> seen;
    std::function<void(const PeerRequest &)> onRequest; // on the peer's thread, under seenMutex
    std::vector<std::uint8_t> made;
    std::map<std::uint8_t, DriveRecord> reporters; // filled before any drive starts
};

// Two and eight drives: each gets the single save's steps in order, two of its own steps never less
// than 100 ms apart, keeps its own address, and stores in flash once; its reporter hears every step on
// the drive's own thread.
class ListSaveOfDrives : public ListSaveTest, public ::testing::WithParamInterface<int> {};

TEST_P(ListSaveOfDrives, EveryDriveGetsTheSingleSaveAndKeepsItsAddress) {
    const std::vector<std::uint16_t> single = SingleSaveSteps();
    ASSERT_EQ(single.size(), static_cast<std::size_t>(kSaveStepCount));
    std::vector<std::uint8_t> slaves;
    for (int a = 2; a < 2 + GetParam(); ++a)
        slaves.push_back(static_cast<std::uint8_t>(a));
    AddDrives(slaves);

    const std::vector<DriveSaveResult> results = Save(slaves);

    EXPECT_EQ(made, slaves); // the reporters made in the list's order, on the calling thread
    ASSERT_EQ(results.size(), slaves.size());
    std::set<std::thread::id> driveThreads;
    for (std::size_t i = 0; i < slaves.size(); ++i) {
        const std::uint8_t slave = slaves[i];
        SCOPED_TRACE(static_cast<int>(slave));
        EXPECT_EQ(results[i].slave, slave);
        EXPECT_EQ(results[i].outcome, DriveSaveOutcome::kSaved) << results[i].message;
        EXPECT_TRUE(results[i].storeConfirmed);
        EXPECT_FALSE(results[i].stopped);
        EXPECT_EQ(results[i].stepsConfirmed, kSaveStepCount);
        EXPECT_EQ(peer.Register(slave, 3000), slave); // its own address, not the form's 1
        EXPECT_EQ(peer.Register(slave, 3014), 1600);  // the form's value
        EXPECT_EQ(peer.FlashStores(slave), 1);

        const std::vector<Seen> writes = WritesTo(slave);
        EXPECT_EQ(Registers(writes), single);
        for (std::size_t k = 1; k < writes.size(); ++k)
            EXPECT_GE(writes[k].at - writes[k - 1].at, std::chrono::milliseconds(100)) << "step " << k + 1;

        const DriveRecord &r = reporters.at(slave);
        EXPECT_EQ(r.steps, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
        EXPECT_EQ(r.confirmed, r.steps);
        ASSERT_FALSE(r.threads.empty());
        EXPECT_EQ(std::set<std::thread::id>(r.threads.begin(), r.threads.end()).size(), 1u);
        EXPECT_NE(r.threads.front(), std::this_thread::get_id());
        driveThreads.insert(r.threads.front());
    }
    EXPECT_EQ(driveThreads.size(), slaves.size()); // a thread per drive
}

INSTANTIATE_TEST_SUITE_P(Drives, ListSaveOfDrives, ::testing::Values(2, 8));

// A drive that does not answer: with the backup read first, it costs one reply time-out and gets no
// write; without, its first step fails its attempts. The other drives are saved either way.
class ListSaveSilentDrive : public ListSaveTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ListSaveSilentDrive, CostsItsOwnSaveOnly) {
    order.backUp = GetParam();
    AddDrives({2, 4});

    const std::vector<DriveSaveResult> results = Save({2, 3, 4});

    ASSERT_EQ(results.size(), 3u);
    for (const std::size_t i : {0u, 2u}) {
        EXPECT_EQ(results[i].outcome, DriveSaveOutcome::kSaved) << results[i].message;
        EXPECT_EQ(peer.Register(results[i].slave, 3014), 1600);
        EXPECT_EQ(results[i].backup.path.empty(), !order.backUp);
    }
    const DriveSaveResult &silent = results[1];
    EXPECT_EQ(silent.slave, 3);
    EXPECT_EQ(WritesTo(3).size(), order.backUp ? 0u : 3u); // step 1's three attempts
    if (order.backUp) {
        EXPECT_EQ(silent.outcome, DriveSaveOutcome::kBackupFailed);
        EXPECT_FALSE(silent.backup.read);
        EXPECT_EQ(silent.backup.blocks[0].status, kStatusNoReply);
        EXPECT_TRUE(silent.backup.path.empty());
        EXPECT_EQ(ListBackups(order.backupFolder).size(), 2u);
        std::lock_guard<std::mutex> lock(seenMutex);
        EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](const Seen &s) { return s.address == 3; }), 1)
            << "the read ends at the first block nothing answered";
    } else {
        EXPECT_EQ(silent.outcome, DriveSaveOutcome::kStepFailed);
        EXPECT_EQ(silent.failedStep, 1);
        EXPECT_EQ(silent.exchange.status, kStatusNoReply);
        EXPECT_FALSE(silent.message.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(BackupFirst, ListSaveSilentDrive, ::testing::Bool());

// A stop request in the middle of a list: every drive ends at a step boundary: each step it sent was
// confirmed, nothing was stored in flash, and what it got is the start of the single save.
TEST_F(ListSaveTest, AStopEndsEveryDriveAtAStepBoundary) {
    const std::vector<std::uint16_t> single = SingleSaveSteps();
    const std::vector<std::uint8_t> slaves = {2, 3, 4, 5};
    AddDrives(slaves);
    std::atomic<bool> stop{false};
    std::atomic<int> writes{0};
    onRequest = [&](const PeerRequest &r) {
        if (r.function != 0x03 && ++writes == 10)
            stop = true; // this request is still answered
    };

    const std::vector<DriveSaveResult> results = Save(slaves, [&] { return stop.load(); });

    for (std::size_t i = 0; i < slaves.size(); ++i) {
        const std::uint8_t slave = slaves[i];
        SCOPED_TRACE(static_cast<int>(slave));
        const DriveSaveResult &r = results[i];
        EXPECT_EQ(r.outcome, DriveSaveOutcome::kStopped);
        EXPECT_TRUE(r.stopped);
        EXPECT_FALSE(r.storeSent);
        EXPECT_EQ(peer.FlashStores(slave), 0);
        const std::vector<std::uint16_t> got = Registers(WritesTo(slave));
        EXPECT_EQ(static_cast<int>(got.size()), r.stepsConfirmed); // no step cut short
        ASSERT_LE(got.size(), single.size());
        EXPECT_TRUE(std::equal(got.begin(), got.end(), single.begin()));
        EXPECT_EQ(reporters.at(slave).confirmed.size(), got.size());
        EXPECT_EQ(reporters.at(slave).steps, reporters.at(slave).confirmed); // nothing begun after
    }
    EXPECT_EQ(writes, 10);
}

// A stop that comes while the first drive reads its backup: that drive sends no step, keeps its backup
// and says so; the drive whose turn comes after has sent nothing at all.
TEST_F(ListSaveTest, AStopDuringTheBackupSendsNoStep) {
    order.backUp = true;
    AddDrives({2, 3});
    std::atomic<bool> stop{false};
    reporters[2].onBackup = [&] { stop = true; };

    const std::vector<DriveSaveResult> results = Save({2, 3}, [&] { return stop.load(); });

    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].outcome, DriveSaveOutcome::kStopped);
    EXPECT_FALSE(results[0].stoppedBeforeStart);
    EXPECT_EQ(results[0].stepsConfirmed, 0);
    EXPECT_FALSE(results[0].backup.path.empty());
    EXPECT_TRUE(WritesTo(2).empty());
    EXPECT_TRUE(reporters.at(2).steps.empty());

    EXPECT_EQ(results[1].outcome, DriveSaveOutcome::kStopped);
    EXPECT_TRUE(results[1].stoppedBeforeStart);
    EXPECT_TRUE(results[1].backup.path.empty());
    std::lock_guard<std::mutex> lock(seenMutex);
    EXPECT_TRUE(std::none_of(seen.begin(), seen.end(), [](const Seen &s) { return s.address == 3; }));
}

// A stop that comes in the last pause, after the drive confirmed the store in flash, cuts nothing
// short: the save is complete and its message stands.
TEST_F(ListSaveTest, AStopAfterTheStoreIsConfirmedLeavesTheSaveComplete) {
    AddDrives({2});
    std::atomic<bool> stop{false};
    onRequest = [&](const PeerRequest &r) {
        if (r.firstRegister == 4002)
            stop = true;
    };

    const std::vector<DriveSaveResult> results = Save({2}, [&] { return stop.load(); });

    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].outcome, DriveSaveOutcome::kSaved);
    EXPECT_TRUE(results[0].stopped);
    EXPECT_TRUE(results[0].storeConfirmed);
    EXPECT_EQ(results[0].message, kSaveSuccessText);
    EXPECT_EQ(peer.FlashStores(2), 1);
}

// The default load of a line's drives: each drive that answers is backed up and gets the command; a
// silent one costs its backup read only.
TEST_F(ListSaveTest, DefaultsLoadIntoEveryDriveThatAnswers) {
    order.backUp = true;
    AddDrives({2, 4});

    const std::vector<DriveDefaultsResult> results = LoadDefaultsIntoDrives(
        line, {2, 3, 4}, order,
        [&](std::uint8_t slave) { return std::make_unique<StepRecorder>(reporters[slave]); }, {});

    ASSERT_EQ(results.size(), 3u);
    for (const std::size_t i : {0u, 2u}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(results[i].outcome, DriveDefaultsOutcome::kLoaded);
        EXPECT_TRUE(results[i].exchange.ok());
        EXPECT_FALSE(results[i].backup.path.empty());
        EXPECT_EQ(reporters.at(results[i].slave).backupPath, results[i].backup.path);
        EXPECT_EQ(peer.Register(results[i].slave, 4002), 251);
    }
    EXPECT_EQ(results[1].slave, 3);
    EXPECT_EQ(results[1].outcome, DriveDefaultsOutcome::kBackupFailed);
    EXPECT_TRUE(WritesTo(3).empty());
}

// A stop during the first drive's backup: no drive gets the command.
TEST_F(ListSaveTest, DefaultsStopBeforeTheCommand) {
    order.backUp = true;
    AddDrives({2, 3});
    std::atomic<bool> stop{false};
    reporters[2].onBackup = [&] { stop = true; };

    const std::vector<DriveDefaultsResult> results = LoadDefaultsIntoDrives(
        line, {2, 3}, order,
        [&](std::uint8_t slave) { return std::make_unique<StepRecorder>(reporters[slave]); },
        [&] { return stop.load(); });

    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].outcome, DriveDefaultsOutcome::kStopped);
    EXPECT_FALSE(results[0].backup.path.empty());
    EXPECT_EQ(results[1].outcome, DriveDefaultsOutcome::kStopped);
    EXPECT_TRUE(results[1].backup.path.empty());
    EXPECT_TRUE(WritesTo(2).empty());
    EXPECT_TRUE(WritesTo(3).empty());
}

} // namespace
} // namespace vexlor::test
