#pragma once
// Comparing a parameter file with what a drive holds, as the form shows both: the file's texts are
// put through the save's conversions and the read's formatting, so "250" and "250.0" are the same
// speed and a file from `read --json` compares equal to the drive it came from. CompareDriveWithFile
// is the whole compare, read included, for the shell and the window alike; they only show its result.

#include "drive/drive_target.h"
#include "drive/operator_reporter.h"
#include "drive/parameter_fields.h"
#include "drive/parameter_read.h"
#include "drive/register_words.h"

#include <optional>
#include <string>
#include <vector>

namespace vexlor {

// The form a read would show after a save of this form: every text converted to the register value
// the save writes, then formatted as the read formats that value.
ParameterForm FormAfterSave(const ParameterForm &form);

struct FieldDifference {
    std::string field; // the file's name: "runRpm", "workMode.dwSwitch"
    std::string driveValue;
    std::string fileValue; // after FormAfterSave
};

// The fields in which the drive's form and the file's form differ, in the form's order. The file's
// form is taken through FormAfterSave first; dropCurrentLabel is not compared (it follows from two
// compared fields).
std::vector<FieldDifference> CompareForms(const ParameterForm &drive, const ParameterForm &file);

// The same with the raw words of both sides (driveWords from the read, fileWords from the file, when it
// has them): a field of the file that still shows its words is compared word for word, so 12.34 and
// 12.3 rpm differ although both show "12.3", and work-mode bits without a control count. A difference
// names both values as the form shows them, and their words as well where the texts are the same
// ("12.3 (0x414570a4)").
std::vector<FieldDifference> CompareForms(const ParameterForm &drive, const RegisterWords &driveWords,
                                          const ParameterForm &file, const RegisterWords *fileWords);

// Which device address the file is held to in a compare.
enum class ComparedAddress {
    kFiles,     // the file's own: one drive, where another address is a difference worth seeing
    kDrivesOwn, // the address the drive is reached at: each drive of a list keeps its own
};

struct DriveComparison {
    ParameterReadResult blocks{};             // the read of each block, in the order sent
    bool read = false;                        // every block answered; differences mean nothing otherwise
    std::vector<FieldDifference> differences; // empty when the drive holds what the file says
};

// Reads the drive at target (a silent first block ends the read there, one time-out instead of four)
// and compares it with a parameter file's form and raw words (fileWords, when the file has them),
// word for word where the file still shows its words. Shows no message; the reporter sees the read's
// status lines.
DriveComparison CompareDriveWithFile(const DriveTarget &target, Reporter &reporter,
                                     const ParameterForm &fileForm,
                                     const std::optional<RegisterWords> &fileWords, ComparedAddress address);

} // namespace vexlor
