// vexlorctl ports: the COM table of this machine.
#include "cli/cli_context.h"
#include "cli/row_output.h"
#include "cli/run_output.h"
#include "serial/port_directory.h"

#include <CLI/CLI.hpp>

#include <cstdio>

namespace vexlor::cli {
namespace {

const char *StateOf(const PortListing &p) {
    // Presence is tested first, so serial matters only for a device that exists.
    return !p.present ? "missing" : p.serial ? "present" : "no-tty";
}

void PrintPorts(CliContext &ctx, const std::string &format) {
    const std::vector<PortListing> ports = ListComPorts(30);
    if (IsMachineFormat(format)) {
        Rows rows{{"port", "state", "device", "link"}, {}};
        // Numbers without a device are skipped: with devices at 1 and 4 only, the rows are COM1
        // and COM4.
        for (const PortListing &p : ports)
            if (!p.device.empty())
                rows.Add({"COM" + std::to_string(p.number), StateOf(p), p.device, p.linked});
        PrintRows(ctx.out(), format, rows);
        // The folder goes to talk(), because in a machine format out() carries only the rows.
        ctx.talk() << "Port links: " << PortLinkFolder() << std::endl;
        return;
    }
    Printf(ctx.out(), "%-6s %-8s %s\n", "PORT", "STATE", "DEVICE");
    for (const PortListing &p : ports) {
        if (p.device.empty())
            continue;
        // COM plus the padded number fills the six columns of PORT: "COM3" gets two blanks,
        // "COM12" one.
        Printf(ctx.out(), "COM%-3d %-8s %s%s%s\n", p.number, StateOf(p), p.device.c_str(),
               p.linked ? "  (link)" : "", p.present && !p.serial ? "  not a serial device" : "");
    }
    Printf(ctx.out(), "Port links: %s\n", PortLinkFolder().c_str());
}

} // namespace

void AddPortsCommand(CLI::App &app, CliContext &ctx) {
    auto *cmd = app.add_subcommand("ports", "List COM1..COM30 and the devices they map to");
    cmd->footer("COMn is the link COMn of the port folder when there is one, else the n-th serial device "
                "present: USB adapters first, then on-board UARTs. The list sends nothing to any line.");
    // The format is read when the callback runs, since the parse has not filled it in yet here.
    // ctx is held by reference and must outlive the parse.
    cmd->callback([&ctx] { PrintPorts(ctx, ctx.options.format); });
}

} // namespace vexlor::cli
