#include "cli/command_steps.h"
#include "cli/run_output.h"

#include "cli/traffic_log.h"
#include "commission/backup.h"
#include "commission/drive_run.h"
#include "commission/save_drain.h"
#include "commission/slave_list.h"
#include "drive/parameter_read.h"
#include "drive/register_map.h"
#include "modbus/drive_exception.h"
#include "modbus/echo.h"
#include "serial/port_table.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

namespace vexlor::cli {

void CliReporter::ShowStatusLine(const std::string &text) {
    if (drive_.options.trace)
        drive_.err() << text << std::endl;
}

void CliReporter::OnSaveStep(int number, int total, const std::string &name) {
    drive_.talk() << "[" << number << "/" << total << "] " << name << std::endl;
}

bool OneDriveForMachineFormat(CliContext &ctx, const std::string &command) {
    if (ctx.options.format == "text" ||
        (!IsSlaveListText(ctx.options.slave) && !IsLineListText(ctx.options.port)))
        return true;
    ctx.Fail(kExitUsage, command + " --format " + ctx.options.format +
                             " prints the data of one drive: give --slave one address and --port one line, "
                             "or use --format text for a list");
    return false;
}

bool ReadDriveForm(DriveSession &ctx, ParameterForm &form, RegisterWords *words) {
    CliReporter reporter(ctx);
    // A drive that does not answer its first block will not answer the others: one time-out, not four.
    const ParameterRead read = ReadParameters(ctx.target(), reporter, SilentFirstBlock::kStop);
    DecodeWords(read.words, form);
    if (words)
        words->insert(read.words.begin(), read.words.end());
    const ParameterReadResult &result = read.blocks;
    const auto what = [](int i) {
        const ReadBlock &b = kParameterBlocks[i];
        return "read of registers " + std::to_string(b.firstRegister) + "-" +
               std::to_string(b.firstRegister + b.count - 1);
    };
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
    for (int i = 0; i < 4; ++i)
        allGood = ctx.Check(result[static_cast<std::size_t>(i)], what(i)) && allGood;
    return allGood;
}

bool BackUpDrive(DriveSession &ctx, std::string *backupPath) {
    constexpr const char *kNothingChanged =
        "; nothing was changed (--no-backup goes on without a copy of the drive's parameters)";
    ParameterForm form;
    RegisterWords words;
    if (!ReadDriveForm(ctx, form, &words)) {
        ctx.Fail(kExitDriveFailed,
                 std::string("no backup: the drive did not answer every parameter block") + kNothingChanged);
        return false;
    }
    const std::string text =
        ParameterFileJson(form, ctx.slave(), ctx.port(), UtcTimestampNow(), &words).dump(2) + "\n";
    std::string error;
    std::string warning;
    const std::string path = WriteBackupFile(
        BackupFolder(), BackupOrigin{ctx.slave(), ctx.port(), UtcCompactNow()}, text, error, &warning);
    if (!warning.empty())
        ctx.err() << "warning: " << warning << std::endl;
    if (path.empty()) {
        ctx.Fail(kExitDriveFailed, "no backup: " + error + kNothingChanged);
        return false;
    }
    ctx.talk() << "backup: " << path << std::endl;
    if (backupPath)
        *backupPath = path;
    return true;
}

namespace {

// A parameter file is a few hundred bytes; anything near this is no parameter file (save /dev/zero).
constexpr std::size_t kMaxParameterFileBytes = 1024 * 1024;

// Reads at most kMaxParameterFileBytes + 1 bytes, so a bigger input is seen without keeping it.
void ReadBounded(std::istream &in, std::string &text) {
    char chunk[4096];
    while (text.size() <= kMaxParameterFileBytes && in.read(chunk, sizeof chunk))
        text.append(chunk, sizeof chunk);
    if (text.size() <= kMaxParameterFileBytes)
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
}

// The text of a parameter file, or a reason why there is none: a folder, a file that cannot be read,
// one above the size limit.
bool ReadParameterText(const std::string &path, std::string &text, std::string &error) {
    if (path == "-") {
        ReadBounded(std::cin, text);
    } else {
        std::error_code ec;
        if (std::filesystem::is_directory(path, ec)) {
            error = "'" + path + "' is a folder, not a parameter file";
            return false;
        }
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            error = "cannot read '" + path + "': " + std::strerror(errno);
            return false;
        }
        ReadBounded(file, text);
        if (file.bad()) {
            error = "cannot read '" + path + "'";
            return false;
        }
    }
    if (text.size() > kMaxParameterFileBytes) {
        error = "'" + path + "' is larger than 1 MiB: no parameter file";
        return false;
    }
    return true;
}

} // namespace

bool LoadParameterFile(CliContext &ctx, const std::string &path, ValueChecks checks, ParameterForm &form,
                       ParameterFileInfo &info) {
    std::string text, error;
    if (!ReadParameterText(path, text, error)) {
        ctx.Fail(kExitUsage, error);
        return false;
    }
    nlohmann::json in;
    std::vector<std::string> problems;
    if (!ParseParameterFileText(text, in, error, problems)) {
        ctx.Fail(kExitUsage, "'" + path + "' is not valid JSON: " + error);
        return false;
    }
    const std::vector<std::string> fieldProblems = FormFromParameterFile(in, checks, form, info);
    problems.insert(problems.end(), fieldProblems.begin(), fieldProblems.end());
    for (const std::string &problem : problems)
        ctx.Fail(kExitUsage, path + ": " + problem);
    if (!problems.empty())
        ctx.Fail(kExitUsage, path + ": " + std::to_string(problems.size()) +
                                 (problems.size() == 1 ? " problem" : " problems") + "; nothing was sent");
    return problems.empty();
}

void WarnOfOtherDrive(DriveSession &ctx, const std::string &path, const ParameterFileInfo &info,
                      bool checkSlave) {
    const bool otherLine = !info.port.empty() && info.port != ctx.port();
    const bool otherSlave = checkSlave && info.slave && *info.slave != ctx.slave();
    if (!otherLine && !otherSlave)
        return;
    const std::string slave = otherSlave ? "from slave " + std::to_string(*info.slave) : "";
    const std::string line = otherLine ? "on " + info.port : "";
    const std::string here = std::string(otherSlave ? "from slave " + std::to_string(ctx.slave()) : "") +
                             (otherSlave && otherLine ? " " : "") + (otherLine ? "on " + ctx.port() : "");
    ctx.err() << "warning: " << (path == "-" ? std::string("the file") : path) << " was read " << slave
              << (otherSlave && otherLine ? " " : "") << line << ", not " << here
              << ": it may hold another drive's parameters" << std::endl;
}

namespace {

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
        if (r.line.count > static_cast<long>(r.line.bytes.size()))
            line += " ...";
        ctx.err() << line << std::endl;
    }
    if (!r.line.quiet)
        ctx.err() << "warning: " << DrainSummary(r) << "; saving anyway" << std::endl;
}

} // namespace vexlor::cli
