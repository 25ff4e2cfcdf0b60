#include "cli/command_steps.h"

#include "cli/backup.h"
#include "drive/parameter_read.h"
#include "drive/register_map.h"
#include "modbus/drive_exception.h"

#include <fstream>
#include <iostream>
#include <iterator>

namespace vexlor::cli {

void CliReporter::ShowStatusLine(const std::string &text) {
    if (trace_)
        std::cout << text << std::endl;
}

void CliReporter::OnSaveStep(int number, int total, const std::string &name) {
    std::cout << "[" << number << "/" << total << "] " << name << std::endl;
}

ParameterForm FormFor(const CliContext &ctx) {
    ParameterForm form;
    form.m_strCommAddr = std::to_string(ctx.slave());
    return form;
}

bool ReadDriveForm(CliContext &ctx, ParameterForm &form) {
    CliReporter reporter(ctx.options.trace);
    std::vector<ExchangeOutcome> outcomes; // one exchange per block, in order
    ParameterReadResult result;
    {
        ScopedExchangeObserver observer([&outcomes](const ExchangeOutcome &o) { outcomes.push_back(o); });
        result = ReadParameters(ctx.line(), form, reporter);
    }
    bool allGood = true;
    for (int i = 0; i < 4; ++i) {
        const ReadBlock &b = kParameterBlocks[i];
        const std::size_t k = static_cast<std::size_t>(i);
        const auto exception =
            k < outcomes.size() && outcomes[k].status == result[k] ? outcomes[k].exception : std::nullopt;
        allGood = ctx.Check(result[k],
                            "read of registers " + std::to_string(b.firstRegister) + "-" +
                                std::to_string(b.firstRegister + b.count - 1),
                            exception) &&
                  allGood;
    }
    return allGood;
}

bool BackUpDrive(CliContext &ctx) {
    constexpr const char *kNothingChanged =
        "; nothing was changed (--no-backup goes on without a copy of the drive's parameters)";
    ParameterForm form = FormFor(ctx);
    if (!ReadDriveForm(ctx, form)) {
        ctx.Fail(kExitDriveFailed,
                 std::string("no backup: the drive did not answer every parameter block") + kNothingChanged);
        return false;
    }
    const std::string text = ParameterFileJson(form, ctx.slave(), UtcTimestampNow()).dump(2) + "\n";
    std::string error;
    const std::string path = WriteBackupFile(BackupFolder(), ctx.slave(), UtcCompactNow(), text, error);
    if (path.empty()) {
        ctx.Fail(kExitDriveFailed, "no backup: " + error + kNothingChanged);
        return false;
    }
    std::cout << "backup: " << path << std::endl;
    return true;
}

bool LoadParameterFile(CliContext &ctx, const std::string &path, ValueChecks checks, ParameterForm &form,
                       ParameterFileInfo &info) {
    std::string text;
    if (path == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            ctx.Fail(kExitUsage, "cannot read '" + path + "'");
            return false;
        }
        text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    const nlohmann::json in = nlohmann::json::parse(text, nullptr, false);
    if (in.is_discarded()) {
        ctx.Fail(kExitUsage, "'" + path + "' is not valid JSON");
        return false;
    }
    const std::vector<std::string> problems = FormFromParameterFile(in, checks, form, info);
    for (const std::string &problem : problems)
        ctx.Fail(kExitUsage, path + ": " + problem);
    if (!problems.empty())
        ctx.Fail(kExitUsage, path + ": " + std::to_string(problems.size()) +
                                 (problems.size() == 1 ? " problem" : " problems") + "; nothing was sent");
    return problems.empty();
}

} // namespace vexlor::cli
