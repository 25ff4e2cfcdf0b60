#pragma once
// Comparing a parameter file with what a drive holds, as the form shows both: the file's texts are
// put through the save's conversions and the read's formatting, so "250" and "250.0" are the same
// speed and a file from `read --json` compares equal to the drive it came from.

#include "drive/parameter_fields.h"
#include "drive/register_words.h"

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

} // namespace vexlor
