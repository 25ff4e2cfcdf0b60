// vexlorctl compare FILE: reads the drive and lists the fields in which it differs from a parameter file.
// Exit 0 when they agree, 1 when they differ or the drive did not answer, 2 for a bad file.
#include "cli/cli_context.h"
#include "cli/command_steps.h"
#include "cli/row_output.h"
#include "cli/run_output.h"
#include "commission/form_compare.h"

#include <CLI/CLI.hpp>

#include <cstdio>

namespace vexlor::cli {
namespace {

void CompareWith(DriveSession &ctx, const std::string &path, const ParameterForm &fileForm,
                 const ParameterFileInfo &info) {
    // In a list the file is compared with every drive, each at its own address.
    WarnOfOtherDrive(ctx, path, info, !ctx.manySlaves());
    if (!ctx.Connect())
        return;
    CliReporter reporter(ctx);
    const DriveComparison comparison =
        CompareDriveWithFile(ctx.target(), reporter, fileForm, info.registers,
                             ctx.manySlaves() ? ComparedAddress::kDrivesOwn : ComparedAddress::kFiles);
    ctx.Disconnect();
    if (!CheckBlocks(ctx, comparison.blocks))
        return;
    const std::vector<FieldDifference> &differences = comparison.differences;
    const std::string count =
        std::to_string(differences.size()) + (differences.size() == 1 ? " field differs" : " fields differ");
    if (IsMachineFormat(ctx.options.format)) {
        // One row per field that differs, with the texts of the parameter file; none when they agree.
        Rows rows{{"field", "drive", "file"}, {}};
        for (const FieldDifference &d : differences)
            rows.Add({d.field, d.driveValue, d.fileValue});
        PrintRows(ctx.out(), ctx.options.format, rows);
        ctx.Note(differences.empty() ? "equal" : count);
        if (!differences.empty())
            ctx.SetExitCode(kExitDriveFailed);
        return;
    }
    if (differences.empty()) {
        Printf(ctx.out(), "no differences\n");
        ctx.Note("equal");
        return;
    }
    Printf(ctx.out(), "%-24s %-16s %s\n", "FIELD", "DRIVE", "FILE");
    for (const FieldDifference &d : differences)
        Printf(ctx.out(), "%-24s %-16s %s\n", d.field.c_str(), d.driveValue.c_str(), d.fileValue.c_str());
    Printf(ctx.out(), "%s\n", count.c_str());
    std::fflush(stdout);
    ctx.Note(count);
    ctx.SetExitCode(kExitDriveFailed);
}

} // namespace

void AddCompareCommand(CLI::App &app, CliContext &ctx, CompareArgs &args) {
    auto *cmd = app.add_subcommand(
        "compare", "Read the drive and list the fields that differ from a parameter file (exit 1 if any)");
    cmd->add_option("FILE", args.file, "parameter file, or - for standard input")->required();
    cmd->footer("Exit 0 when the drive holds what the file says, 1 when a field differs or the drive did not "
                "answer, 2 for a bad file.\n"
                "Examples:\n"
                "  vexlorctl -p COM3 compare drive.json\n"
                "  vexlorctl -p COM3 -s 1-8 compare drive.json");
    cmd->callback([&ctx, &args] {
        ParameterForm form;
        ParameterFileInfo info;
        if (OneDriveForMachineFormat(ctx, "compare") &&
            LoadParameterFile(ctx, args.file, ValueChecks::kStructure, form, info))
            ctx.ForEachSlave(
                [&args, &form, &info](DriveSession &drive) { CompareWith(drive, args.file, form, info); });
    });
}

} // namespace vexlor::cli
