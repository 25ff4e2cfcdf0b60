/*
 * Runs one command over the drives that the options name and folds the results into the exit code
 * of the process. ForEachSlave checks the address list, builds a plan of lines and addresses and
 * gives RunOverLines a CliLineWork for each line, which runs the command in a session per drive
 * and records the outcome. The records are read back when RunOverLines has returned, as one exit
 * code or as a table. Drives that run at the same time share the records, kept under a mutex, and
 * the traffic log, installed before the threads start. Finish belongs at the very end, since a
 * failed write can still change the code.
 */
#include "cli/cli_context.h"

#include "cli/row_output.h"
#include "cli/run_output.h"
#include "cli/traffic_log.h"
#include "commission/drive_run.h"
#include "commission/line_turns.h"
#include "commission/slave_address.h"
#include "serial/port_table.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <mutex>
#include <optional>

namespace vexlor::cli {
namespace {

// One line of a run: the drives of the --slave list on it, each with its own session, and their results.
class CliLineWork : public LineWork {
  public:
    // parallel: one of several lines (its output is collected drive by drive); list: one drive of
    // several, with a header and a row in the table.
    CliLineWork(CliContext &run, const GlobalOptions &options, bool parallel, bool list,
                const CliContext::DriveCommand &command, const std::vector<std::uint8_t> &slaves)
        : run_(run), line_(run, options), parallel_(parallel), list_(list), command_(command),
          slaves_(slaves) {}

    // A single drive opens the line itself when it needs it; the drives of a list share it, open.
    bool Open() override {
        if (!list_)
            return true;
        // The collected streams are declared before the session that refers to them, so they are
        // destroyed after it. The opener only connects; its exit code and first error are kept in
        // members because LineFailed needs them once the opener is gone.
        DriveOutput collected;
        DriveSession opener(run_, line_, 0, true, Out(collected), Err(collected));
        line_.held = opener.Connect();
        openCode_ = opener.exitCode();
        openError_ = opener.firstError();
        return line_.held;
    }

    void RunDrive(std::uint8_t slave) override { Run(slave, nullptr); }
    // A drive interleaved with the others of the line: its output is collected and written whole when
    // it is done, its pauses leave the line to the others.
    void RunDrive(std::uint8_t slave, LinePauses &pauses) override { Run(slave, &pauses); }

    void LineFailed(std::uint8_t slave) override {
        Record({line_.options().port, slave, openCode_, openError_});
    }

    void Close() override {
        line_.held = false;
        line_.Close();
    }

    // The drives' results in the order of the list, however their runs ended.
    std::vector<CliContext::SlaveRun> runs() const {
        // runs_ is in the order in which drives ended. For the list 1,2,3 with runs ended as 2,1,3
        // this gives 1,2,3; an address without a record adds nothing. An address should stand in
        // slaves_ once, since each occurrence picks up every record with that address.
        std::vector<CliContext::SlaveRun> ordered;
        for (const std::uint8_t slave : slaves_)
            for (const CliContext::SlaveRun &run : runs_)
                if (run.address == slave)
                    ordered.push_back(run);
        return ordered;
    }
    bool opened() const { return openCode_ == kExitOk; }
    int openCode() const { return openCode_; }

  private:
    void Run(std::uint8_t slave, LinePauses *pauses) {
        DriveOutput collected;
        // Output goes straight to the standard streams only when nothing else runs beside this
        // drive; with several lines or interleaved drives it would be mixed with theirs.
        const bool collect = parallel_ || pauses;
        DriveSession drive(run_, line_, slave, list_, collect ? collected.out() : std::cout,
                           collect ? collected.err() : std::cerr);
        drive.SetLinePauses(pauses);
        // With a machine format the header goes to talk(), which keeps standard output free for
        // the data. It reads "--- COM3 slave 2 ---" with parallel lines and "--- slave 2 ---" on a
        // single one.
        if (list_)
            (IsMachineFormat(line_.options().format) ? drive.talk() : drive.out())
                << "--- " << (parallel_ ? line_.options().port + " " : std::string()) << "slave "
                << static_cast<int>(slave) << " ---" << std::endl;
        command_(drive);
        drive.Disconnect();
        // The message of the table is the first error of a failed drive. A drive that succeeded,
        // or failed without an error text, shows its note instead.
        Record({parallel_ ? line_.options().port : std::string(), slave, drive.exitCode(),
                drive.exitCode() == kExitOk || drive.firstError().empty() ? drive.note() : drive.firstError()});
    }
    void Record(const CliContext::SlaveRun &run) {
        std::lock_guard<std::mutex> lock(runsMutex_); // interleaved drives end on threads of their own
        runs_.push_back(run);
    }
    std::ostream &Out(DriveOutput &collected) { return parallel_ ? collected.out() : std::cout; }
    std::ostream &Err(DriveOutput &collected) { return parallel_ ? collected.err() : std::cerr; }

    CliContext &run_;
    CliLine line_;
    bool parallel_;
    bool list_;
    // Only a reference: the command must outlive this object. ForEachSlave ensures that, as its
    // list of works is a local that ends before its parameter does.
    const CliContext::DriveCommand &command_;
    int openCode_ = kExitOk;
    std::string openError_;
    std::vector<std::uint8_t> slaves_;
    std::mutex runsMutex_;
    std::vector<CliContext::SlaveRun> runs_;
};

} // namespace

// Both calls set state of the whole process, not of this object. The notifier captures nothing, so
// it stays valid after the context is gone.
CliContext::CliContext(GlobalOptions &o) : options(o) {
    ResetPortTable();
    // The message comes from the thread that wrote; it goes out at once.
    SetWriteErrorNotifier([](const std::string &text) { WriteErrorNow(text + "\n"); });
}

CliContext::~CliContext() {
    if (log_) {
        // The backend is a plain pointer to the log, so it has to be taken out before the log is
        // destroyed.
        SetLineBackend(nullptr);
        log_.reset();
    }
}

std::ostream &CliContext::out() {
    return std::cout;
}

std::ostream &CliContext::err() {
    return std::cerr;
}

std::ostream &CliContext::talk() {
    if (!Quiet())
        return MachineFormat() ? err() : out();
    dropped_.clear();
    return dropped_;
}

// Returns true as well when no log is wanted or one is already in place, so it can be called
// again. The new log takes over only after its file has opened; a failed open leaves the current
// backend as it was.
bool CliContext::InstallLog(int &code, std::string &error) {
    if (options.log.empty() || log_)
        return true;
    auto log = std::make_unique<TrafficLog>(CurrentLineBackend());
    if (!log->OpenFile(options.log, error)) {
        code = kExitUsage;
        return false;
    }
    log_ = std::move(log);
    SetLineBackend(log_.get());
    return true;
}

void CliContext::ForEachSlave(const DriveCommand &command, Broadcast broadcast) {
    std::string error;
    const auto addresses =
        ParseSlaveAddresses(options.slave, AddressRule{options.broadcast, options.anyAddress}, error);
    if (!addresses) {
        Fail(kExitUsage, options.slaveSource + ": " + error);
        return;
    }
    // Element 0 is read without a size check, so a successful parse must yield at least one
    // address.
    if ((*addresses)[0] == kBroadcastAddress && broadcast == Broadcast::kRefused) {
        Fail(kExitUsage,
             "--slave 0: this command needs an answer from the drive, and no drive answers the "
             "broadcast (only raw write, write16, write32, home, stop, position, forward, reverse "
             "and speed can be broadcast)");
        return;
    }
    // The plan starts with the whole port text as its one line. For a list such as "COM3,COM4"
    // that entry is replaced by the two lines split earlier, in the same order as options.lines,
    // because the factory below uses one index for both.
    RunPlan plan{{options.port}, *addresses};
    const bool parallel = IsLineListText(options.port);
    if (parallel) {
        plan.lines.clear();
        for (const PortLine &line : options.lines)
            plan.lines.push_back(line.text);
        int code = kExitOk;
        if (!InstallLog(code, error)) { // one log for every line, before the threads start
            Fail(code, error);
            return;
        }
    }
    // Two lines with one address are a list too: they get headers and a table, just like one line
    // with two addresses.
    const bool list = parallel || addresses->size() > 1;
    // The drives of a list share their line: while one waits out a pause, the line serves the others.
    OneDriveAfterAnother oneDrive;
    InterleavedDrives interleaved;
    LineScheduler &scheduler = list ? static_cast<LineScheduler &>(interleaved) : oneDrive;
    const auto lines = RunOverLines(
        plan,
        [&](std::size_t i) {
            // Each line gets options of its own that name just its port, since the shared ones
            // name all the lines. Every line receives the full address list, so two lines and
            // three addresses make six runs.
            GlobalOptions lineOptions = options;
            if (parallel) {
                lineOptions.port = options.lines[i].text;
                lineOptions.lines = {options.lines[i]};
            }
            return std::make_unique<CliLineWork>(*this, lineOptions, parallel, list, command, plan.slaves);
        },
        scheduler);
    // The cast holds because the factory above makes nothing but CliLineWork, and the plan has at
    // least one line.
    const auto &single = static_cast<const CliLineWork &>(*lines[0]);
    // A single drive changes the exit code only when it failed, so a code set earlier survives a
    // successful run.
    if (!list) {
        if (single.runs()[0].exitCode != kExitOk)
            exitCode_ = single.runs()[0].exitCode;
        return;
    }
    if (!parallel && !single.opened()) { // a list on one line that did not open: no table
        exitCode_ = single.openCode();
        return;
    }
    std::vector<SlaveRun> runs;
    for (const auto &line : lines) {
        const auto &work = static_cast<const CliLineWork &>(*line);
        const std::vector<SlaveRun> lineRuns = work.runs();
        runs.insert(runs.end(), lineRuns.begin(), lineRuns.end());
    }
    FinishList(runs);
}

// Works without the scheduler and the record list, and writes directly to the standard streams.
// The session's code is read after Disconnect and taken over only if it is a failure.
void CliContext::OnTheLine(const DriveCommand &command) {
    CliLine line(*this, options);
    DriveSession session(*this, line, 1, false, std::cout, std::cerr);
    command(session);
    session.Disconnect();
    if (session.exitCode() != kExitOk)
        exitCode_ = session.exitCode();
}

void CliContext::FinishList(const std::vector<SlaveRun> &runs) {
    // Starts afresh, so the runs alone decide. The first failure sets the code and a usage error
    // replaces it: ok, failed, usage, failed gives 0, 1, 2, 2.
    exitCode_ = kExitOk;
    for (const SlaveRun &run : runs)
        if (run.exitCode == kExitUsage || (run.exitCode != kExitOk && exitCode_ == kExitOk))
            exitCode_ = run.exitCode;
    PrintSlaveTable(runs);
}

void CliContext::PrintSlaveTable(const std::vector<SlaveRun> &runs) {
    if (IsMachineFormat(options.format)) {
        // The line column appears when at least one run carries a line text. Its cell is then
        // inserted at the front of every row, to match the headings.
        const bool lines =
            std::any_of(runs.begin(), runs.end(), [](const SlaveRun &r) { return !r.line.empty(); });
        Rows rows{lines ? std::vector<std::string>{"line", "slave", "result", "message"}
                        : std::vector<std::string>{"slave", "result", "message"},
                  {}};
        for (const SlaveRun &run : runs) {
            std::vector<nlohmann::json> row{run.address, run.exitCode == kExitOk ? "ok" : "failed",
                                            run.message};
            if (lines)
                row.insert(row.begin(), run.line);
            rows.Add(std::move(row));
        }
        PrintRows(out(), options.format, rows);
        return;
    }
    int failed = 0;
    // Lines in parallel add the LINE column, as wide as the longest line's text.
    std::size_t width = 0;
    for (const SlaveRun &run : runs)
        width = std::max(width, run.line.size());
    // At least 4 wide for the heading LINE, plus one space: "COM3" gives 5 and "COM10" gives 6.
    // Without line texts the width is 0 and the empty string prints nothing, so the column
    // vanishes.
    const int lineWidth = width ? static_cast<int>(std::max<std::size_t>(width, 4)) + 1 : 0;
    Printf(out(), "\n%-*s%-8s %-7s %s\n", lineWidth, width ? "LINE" : "", "ADDRESS", "RESULT", "MESSAGE");
    for (const SlaveRun &run : runs) {
        failed += run.exitCode != kExitOk;
        Printf(out(), "%-*s%-8d %-7s %s\n", lineWidth, run.line.c_str(), run.address,
               run.exitCode == kExitOk ? "ok" : "failed", run.message.c_str());
    }
    Printf(out(), "%d of %zu drives failed\n", failed, runs.size());
    out().flush();
}

int CliContext::Finish() {
    // The log is checked before standard output because --log - writes there, and its last text
    // must be covered by the check below.
    if (log_) {
        if (const std::string error = log_->FlushAndCheck(); !error.empty())
            Fail(kExitDriveFailed, error);
    }
    // errno is cleared so that a value found afterwards comes from these flushes. cout goes first,
    // as it may pass its text on to stdout's buffer. An earlier failed write still shows in ferror
    // or the stream state, perhaps with errno 0, hence the plain "write error".
    errno = 0;
    std::cout.flush();
    const bool flushed = std::fflush(stdout) == 0;
    if (!flushed || std::ferror(stdout) || !std::cout) {
        const int error = errno;
        Fail(kExitDriveFailed,
             std::string("cannot write standard output: ") + (error ? std::strerror(error) : "write error"));
    }
    return exitCode_;
}

void CliContext::Fail(int code, const std::string &what) {
    err() << "error: " << what << '\n';
    // The first failure code stays unless a usage error follows; a later drive failure does not
    // replace a usage code. The message is printed in either case.
    if (exitCode_ == kExitOk || code == kExitUsage)
        exitCode_ = code;
}

} // namespace vexlor::cli
