#include "commission/drive_backup.h"

#include "commission/parameter_file.h"

#include <algorithm>

namespace vexlor {

DriveBackup BackUpDrive(const DriveTarget &target, const std::string &port, Reporter &reporter,
                        const std::string &folder) {
    DriveBackup backup;
    // A drive that does not answer its first block will not answer the others: one time-out, not four.
    const ParameterRead read = ReadParameters(target, reporter, SilentFirstBlock::kStop);
    backup.blocks = read.blocks;
    backup.read = std::all_of(backup.blocks.begin(), backup.blocks.end(),
                              [](const ExchangeResult &r) { return r.ok(); });
    if (!backup.read)
        return backup;
    ParameterForm form;
    DecodeWords(read.words, form);
    const std::string text =
        ParameterFileJson(form, target.slave, port, UtcTimestampNow(), &read.words).dump(2) + "\n";
    backup.path = WriteBackupFile(folder, BackupOrigin{target.slave, port, UtcCompactNow()}, text,
                                  backup.error, &backup.warning);
    return backup;
}

} // namespace vexlor
