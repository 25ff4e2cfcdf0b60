/*
 * Steps that commands take around a drive's parameters: reading them into a form, judging a
 * backup, loading a parameter file, comparing its origin with the drive, and emptying the line
 * before a save. A step that can refuse reports the reason through Fail and returns false, so its
 * caller only has to stop. The origin check and the drain merely warn and let the command go on.
 * Reading and backup share CheckBlocks, which turns the block results into messages.
 */
#include "cli/command_steps.h"
#include "cli/run_output.h"

#include "cli/traffic_log.h"
#include "commission/backup.h"
#include "commission/drive_backup.h"
#include "commission/drive_run.h"
#include "commission/file_origin.h"
#include "commission/save_drain.h"
#include "commission/slave_address.h"
#include "drive/parameter_read.h"
#include "drive/register_map.h"
#include "modbus/drive_exception.h"
#include "modbus/echo.h"
#include "serial/port_table.h"

#include <iostream>
#include <iterator>

namespace vexlor::cli {

// These lines appear only with --trace, and on standard error, so they do not mix with a command's
// data.
void CliReporter::ShowStatusLine(const std::string &text) {
    if (drive_.options.trace)
        drive_.err() << text << std::endl;
}

void CliReporter::OnSaveStep(int number, int total, const std::string &name) {
    drive_.talk() << "[" << number << "/" << total << "] " << name << std::endl;
}

// Looks at the option texts, not at parsed addresses, so it can refuse before a line is opened.
// Text format always passes; json with --slave 1-3, or with two ports, is a usage error.
bool OneDriveForMachineFormat(CliContext &ctx, const std::string &command) {
    if (ctx.options.format == "text" ||
        (!IsSlaveListText(ctx.options.slave) && !IsLineListText(ctx.options.port)))
        return true;
    ctx.Fail(kExitUsage, command + " --format " + ctx.options.format +
                             " prints the data of one drive: give --slave one address and --port one line, "
                             "or use --format text for a list");
    return false;
}

bool CheckBlocks(DriveSession &ctx, const ParameterReadResult &result) {
    // Names a block by its first and last register, both included: 5 registers from 10 on read as
    // "10-14".
    const auto what = [](int i) {
        const ReadBlock &b = kParameterBlocks[i];
        return "read of registers " + std::to_string(b.firstRegister) + "-" +
               std::to_string(b.firstRegister + b.count - 1);
    };
    // A silent first block gets one message with advice in place of one per block, and the
    // remaining results are not looked at, because those blocks were not read.
    if (FirstBlockSilent(result)) {
        ctx.Fail(kExitDriveFailed, what(0) + " failed: " + StatusWithException(result[0]) +
                                       "; nothing answered, so the other blocks were not read: check the "
                                       "address (--slave " +
                                       std::to_string(ctx.slave()) + "), the baud rate (--baud " +
                                       std::to_string(ctx.options.baud) +
                                       "), the wiring, or find the drive with `vexlorctl scan`");
        return false;
    }
    bool allGood = true;
    // Check stands on the left of && so that it runs for every block. The other way round, the
    // first failure would short-circuit the rest and their errors would go unreported.
    for (int i = 0; i < 4; ++i)
        allGood = ctx.Check(result[static_cast<std::size_t>(i)], what(i)) && allGood;
    return allGood;
}

bool ReadDriveForm(DriveSession &ctx, ParameterForm &form, RegisterWords *words) {
    CliReporter reporter(ctx);
    // A drive that does not answer its first block will not answer the others: one time-out, not four.
    const ParameterRead read = ReadParameters(ctx.target(), reporter, SilentFirstBlock::kStop);
    // The form and the optional words are filled before the blocks are checked, so after a false
    // return they may hold only part of the drive's parameters. A caller must look at the result
    // before it uses them.
    DecodeWords(read.words, form);
    if (words)
        words->insert(read.words.begin(), read.words.end());
    return CheckBlocks(ctx, read.blocks);
}

bool ReportBackup(DriveSession &ctx, const DriveBackup &backup) {
    constexpr const char *kNothingChanged =
        "; nothing was changed (--no-backup goes on without a copy of the drive's parameters)";
    // An incomplete read refuses the backup even if a path was set. CheckBlocks has already named
    // the failed blocks; this message adds what that means for the command.
    if (!CheckBlocks(ctx, backup.blocks)) {
        ctx.Fail(kExitDriveFailed,
                 std::string("no backup: the drive did not answer every parameter block") + kNothingChanged);
        return false;
    }
    if (!backup.warning.empty())
        ctx.err() << "warning: " << backup.warning << std::endl;
    // An empty path is the sign that no file was written, with the reason in backup.error. The
    // warning above is printed first, so it is not lost when this fails.
    if (backup.path.empty()) {
        ctx.Fail(kExitDriveFailed, "no backup: " + backup.error + kNothingChanged);
        return false;
    }
    ctx.talk() << "backup: " << backup.path << std::endl;
    return true;
}

bool LoadParameterFile(CliContext &ctx, const std::string &path, ValueChecks checks, ParameterForm &form,
                       ParameterFileInfo &info) {
    // The path "-" takes the text from standard input. An unreadable file, bad JSON and refused
    // values all count as usage errors.
    std::string text, error;
    if (!(path == "-" ? ReadParameterFileText(std::cin, path, text, error)
                      : ReadParameterFileText(path, text, error))) {
        ctx.Fail(kExitUsage, error);
        return false;
    }
    const ParameterFileLoad load = LoadParameterFileText(text, checks, form, info);
    if (!load.syntaxError.empty()) {
        ctx.Fail(kExitUsage, "'" + path + "' is not valid JSON: " + load.syntaxError);
        return false;
    }
    // Every problem is listed before the total, so that the file can be corrected in one go. The
    // words "nothing was sent" are true only if the caller loads the file before it writes to the
    // drive and stops on false.
    for (const std::string &problem : load.problems)
        ctx.Fail(kExitUsage, path + ": " + problem);
    if (!load.problems.empty())
        ctx.Fail(kExitUsage, path + ": " + std::to_string(load.problems.size()) +
                                 (load.problems.size() == 1 ? " problem" : " problems") +
                                 "; nothing was sent");
    return load.ok();
}

void WarnOfOtherDrive(DriveSession &ctx, const std::string &path, const ParameterFileInfo &info,
                      bool checkSlave) {
    const FileFromOtherDrive origin = CheckFileOrigin(info, ctx.port(), ctx.slave(), checkSlave);
    if (!origin)
        return;
    // info.slave is dereferenced only when the slaves differ, so otherSlave must imply that the
    // file names one. If both differ, the text reads "was read from slave 3 on COM4, not from
    // slave 1 on COM3"; if only the line does, "was read on COM4, not on COM3".
    const bool otherLine = origin.otherLine, otherSlave = origin.otherSlave;
    const std::string slave = otherSlave ? "from slave " + std::to_string(*info.slave) : "";
    const std::string line = otherLine ? "on " + info.port : "";
    const std::string here = std::string(otherSlave ? "from slave " + std::to_string(ctx.slave()) : "") +
                             (otherSlave && otherLine ? " " : "") + (otherLine ? "on " + ctx.port() : "");
    ctx.err() << "warning: " << (path == "-" ? std::string("the file") : path) << " was read " << slave
              << (otherSlave && otherLine ? " " : "") << line << ", not " << here
              << ": it may hold another drive's parameters" << std::endl;
}

namespace {

// One wording for the log and the warning. It tells three outcomes apart: the fixed read of
// --slow-drain, a line still busy at the limit, and a line that fell quiet.
std::string DrainSummary(const SaveDrainResult &r) {
    const std::string bytes = std::to_string(r.line.count) + (r.line.count == 1 ? " byte" : " bytes");
    const std::string took = " (" + std::to_string(r.line.elapsedMs) + " ms)";
    if (r.slowDrain)
        return "discarded before the save by the window's read (100 bytes, 1000 ms): " + bytes + took;
    if (!r.line.quiet)
        return "discarded before the save: " + bytes + "; the line did not fall quiet within " +
               std::to_string(kSaveDrainLimitMs) + " ms" + took;
    return "discarded before the save: " + bytes + ", then the line was quiet for " +
           std::to_string(r.quietMs) + " ms" + took;
}

} // namespace

void DrainAndReport(DriveSession &ctx, int slot, bool slowDrain) {
    TrafficLog *log = ctx.trafficLog();
    // A slot outside the table gives handle 0 instead of an access out of bounds, and the log
    // report below is then left out.
    const PortHandle handle = slot >= 0 && slot < kPortSlotCount ? SerialPortTable()[slot].hComm : 0;
    if (log)
        log->Flush(); // what arrives from now on is the drain's, not a reply to the last request
    const SaveDrainResult r = DrainBeforeSave(slot, ctx.options.baud, slowDrain);
    if (log && handle)
        log->ReportDiscarded(handle, DrainSummary(r));
    if (ctx.options.trace) {
        std::string line =
            EchoLine("discarded before the save[" + std::to_string(r.line.count) + "]:", r.line.bytes.data(),
                     static_cast<int>(r.line.bytes.size()));
        // count is the number of bytes that arrived, while bytes may hold fewer of them. With 300
        // arrived and 256 kept, the dots show that the echo is cut short.
        if (r.line.count > static_cast<long>(r.line.bytes.size()))
            line += " ...";
        ctx.err() << line << std::endl;
    }
    // A line that stays busy does not stop the save. The warning goes to err(), not talk(), so
    // that -q does not hide it.
    if (!r.line.quiet)
        ctx.err() << "warning: " << DrainSummary(r) << "; saving anyway" << std::endl;
}

} // namespace vexlor::cli
