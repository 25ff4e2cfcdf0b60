#pragma once
// The parameter file: the drive's configuration as the parameter form shows it, one JSON object. It is
// what `read --json` prints and what `save` and `compare` take; backups are written in it too.
//
//   {
//     "formatVersion": 2,                   this layout; 1 (no registers) and files without it load too
//     "slave": 1,                           the slave address the parameters were read from
//     "port": "COM3",                       the line they were read on, as it was named (optional)
//     "readAt": "2024-05-01T12:34:56Z",     when they were read, ISO 8601 UTC
//     "deviceAddr": "1",                    3000       these ten are the form's texts: strings, or
//     "indexer": "16",                      3001       JSON numbers taken as their decimal text
//     "driveBaud": "9600",                  3003
//     "homeMaxSteps": "200000",             3010-3011
//     "switchOffSteps": "3200",             3014-3015
//     "staticCurrent": "50",                3020
//     "dropRatio": "70",                    3025-3026, whole percent
//     "dropRpm": "300.0",                   3027-3028
//     "homeRpm": "60.0",                    3036-3037
//     "runRpm": "120.0",                    3038-3039
//     "workMode": {                         3002
//       "upSwitch": "high", "dwSwitch": "high", "zeroSwitch": "high",     "high" or "low" trigger level
//       "reverseDirection": false, "holdWhenStopped": true,
//       "errorOnDwSwitch": false, "errorOnUpSwitch": false },
//     "dropCurrentLabel": "...",            the label the read shows; ignored by save and compare
//     "registers": { "3000": "0x0001", ... } the raw words of the four read blocks (commission/raw_words.h)
//   }
//
// slave, port and readAt are for the reader: a save goes to the --slave address on the --port line,
// whatever the file says (a caller warns when they differ). A key given twice in one object is refused,
// since JSON would quietly take the last one.
// Every field of the ten and of workMode is required; unknown fields are refused. Texts of integer fields
// must be whole numbers, texts of rpm and percent fields decimal numbers; in a file with registers, a
// text that shows what its words show is taken as it is (a drive's NaN shows "nan"), since a save writes
// the words.

#include "drive/parameter_fields.h"
#include "drive/register_words.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace vexlor {

constexpr int kParameterFileVersion = 2;

// The ten texts are the kText rows of kParameterFields (drive/parameter_fields.h), by their fileKey.
// The work mode's three trigger levels ("high" / "low") and four flags (true / false) are the rows of
// kWorkModeBits (drive/work_mode.h), by their fileKey.
constexpr const char *kLowLevel = "low";
constexpr const char *kHighLevel = "high";

// The file's object for a form read from slave on the line named port (no "port" field when empty) at
// readAt (ISO 8601 UTC), with the raw words when given.
nlohmann::json ParameterFileJson(const ParameterForm &form, std::uint8_t slave, const std::string &port,
                                 const std::string &readAt, const RegisterWords *words = nullptr);

// Parses the text of a parameter file into out. Returns false with syntaxError set to where and why the
// text is no JSON ("line 3, column 6: syntax error while parsing object separator - unexpected number
// literal; expected ':'"). Every key an object holds more than once adds a problem to duplicates
// ("field 'indexer' is given twice", "field 'workMode.upSwitch' is given twice").
bool ParseParameterFileText(const std::string &text, nlohmann::json &out, std::string &syntaxError,
                            std::vector<std::string> &duplicates);

// What a file told besides the form.
struct ParameterFileInfo {
    int version = 0; // 0 for a file without formatVersion
    std::optional<int> slave;
    std::string port; // the line the file was read on; empty when it does not say
    std::string readAt;
    std::optional<RegisterWords> registers; // the raw words, when the file has them
};

enum class ValueChecks {
    kStructure, // fields, types and number texts only (compare)
    kSave,      // also the lists the save checks: subdivision and baud rate
};

// Fills form (the ten texts and the work mode) from a file's object. Returns every problem found, one
// text each (unknown fields first, then the fields in the form's order); empty when the file is good.
// The form is only meaningful then.
std::vector<std::string> FormFromParameterFile(const nlohmann::json &in, ValueChecks checks,
                                               ParameterForm &form, ParameterFileInfo &info);

// A parameter file is a few hundred bytes; anything near this is no parameter file (a save of /dev/zero).
constexpr std::size_t kMaxParameterFileBytes = 1024 * 1024;

// The text of the parameter file at path, or false with the reason in error: a folder, a file that
// cannot be read, one above kMaxParameterFileBytes. name is how the texts call the file.
bool ReadParameterFileText(const std::string &path, std::string &text, std::string &error);
// The same from a stream (standard input), called name in the texts.
bool ReadParameterFileText(std::istream &in, const std::string &name, std::string &text, std::string &error);

// What loading a parameter file's text found: a syntax error (the text is no JSON), else every problem
// of its keys and fields (ParseParameterFileText, FormFromParameterFile).
struct ParameterFileLoad {
    std::string syntaxError;
    std::vector<std::string> problems;
    bool ok() const { return syntaxError.empty() && problems.empty(); }
};

// Parses text and fills form and info from it (both only meaningful when the result is ok()).
ParameterFileLoad LoadParameterFileText(const std::string &text, ValueChecks checks, ParameterForm &form,
                                        ParameterFileInfo &info);

// The current time as ISO 8601 UTC, "2024-05-01T12:34:56Z".
std::string UtcTimestampNow();

} // namespace vexlor
