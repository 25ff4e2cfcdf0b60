#pragma once
// The backup of a drive before a save or a default load changes it: its four parameter blocks read
// (the form and the raw words) and written as a parameter file into the backup folder
// (commission/backup.h), named after its slave and its line. Nothing is written unless every block
// answered: a backup that lacks a block would restore wrong values. A first block that nothing
// answers ends the read there.

#include "commission/backup.h"
#include "drive/drive_target.h"
#include "drive/operator_reporter.h"
#include "drive/parameter_read.h"

#include <string>

namespace vexlor {

struct DriveBackup {
    ParameterReadResult blocks{}; // the read of each block, in the order sent
    bool read = false;            // every block answered
    std::string path;             // the file written; empty when none was
    std::string error;            // why no file was written after a good read
    std::string warning;          // the folder could not be made private (the file is still written)
};

// Reads the drive at target, on the line named port, and writes its backup into folder.
DriveBackup BackUpDrive(const DriveTarget &target, const std::string &port, Reporter &reporter,
                        const std::string &folder);

} // namespace vexlor
