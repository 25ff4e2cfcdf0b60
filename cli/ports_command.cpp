// vexlorctl ports: the COM table of this machine.
#include "cli/cli_context.h"
#include "serial/port_directory.h"

#include <CLI/CLI.hpp>

#include <cstdio>

namespace vexlor::cli {

void AddPortsCommand(CLI::App &app, CliContext &ctx) {
    auto *cmd = app.add_subcommand("ports", "List COM1..COM30 and the devices they map to");
    cmd->callback([&ctx] {
        (void)ctx;
        std::printf("%-6s %-8s %s\n", "PORT", "STATE", "DEVICE");
        for (const PortListing &p : ListComPorts(30)) {
            if (p.device.empty())
                continue;
            const char *state = !p.present ? "missing" : p.serial ? "present" : "no-tty";
            std::printf("COM%-3d %-8s %s%s%s\n", p.number, state, p.device.c_str(),
                        p.linked ? "  (link)" : "", p.present && !p.serial ? "  not a serial device" : "");
        }
        std::printf("Port links: %s\n", PortLinkFolder().c_str());
    });
}

} // namespace vexlor::cli
