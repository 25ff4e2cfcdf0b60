/*
 * Empties a drive's line ahead of a save. DrainBeforeSave picks one of two reads, and both give a
 * QuietLineResult, so the log line and the warning share one Summary. Noise that doesn't stop is
 * reported and the function returns normally.
 */
#include "cli/save_drain.h"
#include "cli/run_output.h"

#include "cli/cli_context.h"
#include "cli/traffic_log.h"
#include "drive/parameter_save.h"
#include "modbus/echo.h"
#include "serial/port_table.h"
#include "serial/quiet_line.h"

#include <chrono>
#include <iostream>
#include <string>

namespace vexlor::cli {
namespace {

// Never longer than the window's read on a quiet line: 30 ms x 100 bytes + 1000 ms.
constexpr int kDrainLimitMs = 4000;

QuietLineResult WindowRead(int slot) {
    const auto start = std::chrono::steady_clock::now();
    QuietLineResult result;
    result.bytes = DiscardReadBeforeSave(slot);
    result.count = static_cast<long>(result.bytes.size());
    // This read doesn't measure silence; quiet is set so that the caller gives no warning.
    result.quiet = true;
    result.elapsedMs = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count());
    return result;
}

// Two bytes in 35 ms with a quiet time of 30 give "discarded before the save: 2 bytes, then the
// line was quiet for 30 ms (35 ms)".
std::string Summary(const QuietLineResult &r, bool slowDrain, int quietMs) {
    const std::string bytes = std::to_string(r.count) + (r.count == 1 ? " byte" : " bytes");
    const std::string took = " (" + std::to_string(r.elapsedMs) + " ms)";
    if (slowDrain)
        return "discarded before the save by the window's read (100 bytes, 1000 ms): " + bytes + took;
    if (!r.quiet)
        return "discarded before the save: " + bytes + "; the line did not fall quiet within " +
               std::to_string(kDrainLimitMs) + " ms" + took;
    return "discarded before the save: " + bytes + ", then the line was quiet for " +
           std::to_string(quietMs) + " ms" + took;
}

} // namespace

void DrainBeforeSave(CliContext &ctx, int slot, bool slowDrain) {
    TrafficLog *log = ctx.trafficLog();
    // The range test comes first, so a slot outside the table is never used as an index; the
    // handle is then 0 and nothing is logged.
    const PortHandle handle = slot >= 0 && slot < kPortSlotCount ? SerialPortTable()[slot].hComm : 0;
    if (log)
        log->Flush(); // what arrives from now on is the drain's, not a reply to the last request
    const int quietMs = QuietTimeMs(ctx.options.baud);
    const QuietLineResult r = slowDrain ? WindowRead(slot) : DrainUntilQuiet(slot, quietMs, kDrainLimitMs);
    if (log && handle)
        log->ReportDiscarded(handle, Summary(r, slowDrain, quietMs));
    if (ctx.options.trace) {
        std::string line =
            EchoLine("discarded before the save[" + std::to_string(r.count) + "]:", r.bytes.data(),
                     static_cast<int>(r.bytes.size()));
        // count can exceed the bytes kept; the dots show that the dump is cut short.
        if (r.count > static_cast<long>(r.bytes.size()))
            line += " ...";
        Out() << line << std::endl;
    }
    if (!r.quiet)
        Err() << "warning: " << Summary(r, slowDrain, quietMs) << "; saving anyway" << std::endl;
}

} // namespace vexlor::cli
