/*
 * Turns a parameter form into one JSON object and back, collecting problems as texts rather than
 * stopping at the first. A load reads the bytes up to a size limit, parses them while watching for
 * repeated keys, then fills form and info from the object; a syntax error ends it early, as there
 * is no object to look into. The parameter table supplies the field names and the order of their
 * problems. Raw words are decoded before the texts are read, because a text equal to what its
 * words show skips the number and range checks.
 */
#include "commission/parameter_file.h"

#include "commission/raw_words.h"
#include "commission/slave_address.h"
#include "commission/strict_number.h"
#include "common/utc_text.h"
#include "drive/parameter_save.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>

namespace vexlor {

using nlohmann::json;

namespace {

// The work mode's name in files, from its row of the table.
const ParameterField &WorkModeRow() {
    for (const ParameterField &f : kParameterFields)
        if (f.kind == FieldKind::kWorkMode)
            return f;
    return kParameterFields[0];
}
const char *const kWorkModeKey = WorkModeRow().fileKey;

constexpr const char *kVersionKey = "formatVersion";
constexpr const char *kSlaveKey = "slave";
constexpr const char *kPortKey = "port";
constexpr const char *kReadAtKey = "readAt";
constexpr const char *kLabelKey = "dropCurrentLabel";

// A JSON value as the text an edit box would hold: strings as they are, numbers in decimal.
bool JsonText(const json &value, std::string &text) {
    // A number becomes the text the library prints: 300 gives "300" and 300.0 gives "300.0". For
    // true, null, an array or an object, text keeps what it held.
    if (value.is_string())
        text = value.get<std::string>();
    else if (value.is_number())
        text = value.dump();
    else
        return false;
    return true;
}

bool IsTopLevelKey(const std::string &key) {
    if (key == kVersionKey || key == kSlaveKey || key == kPortKey || key == kReadAtKey ||
        key == kWorkModeKey || key == kLabelKey || key == kRegistersKey)
        return true;
    for (const ParameterField &f : kParameterFields)
        if (f.kind == FieldKind::kText && key == f.fileKey)
            return true;
    return false;
}

bool IsWorkModeKey(const std::string &key) {
    for (const WorkModeBit &b : kWorkModeBits)
        if (key == b.fileKey)
            return true;
    return false;
}

// An integer in [min, max] held as a JSON integer.
std::optional<std::int64_t> JsonInteger(const json &value, std::int64_t min, std::int64_t max) {
    // The JSON type counts, not the value: 5 passes, while 5.0 and "5" do not.
    if (!value.is_number_integer())
        return std::nullopt;
    // The parser keeps non-negative integers as unsigned, and 18446744073709551615 cast directly
    // would become -1. Clamped to the signed maximum first, it stays large and fails the range
    // test for the limits used here.
    const std::int64_t v = value.is_number_unsigned()
                               ? static_cast<std::int64_t>(std::min<std::uint64_t>(
                                     value.get<std::uint64_t>(),
                                     static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())))
                               : value.get<std::int64_t>();
    if (v < min || v > max)
        return std::nullopt;
    return v;
}

// An absent key is no problem and leaves info untouched. A refused value adds a problem, and its
// member then holds nothing from the file.
void ReadInfo(const json &in, ParameterFileInfo &info, std::vector<std::string> &problems) {
    if (in.contains(kVersionKey)) {
        // Zero, a negative number or a text fails here; 3 passes and is then refused as newer,
        // because the highest version read is 2.
        const auto v = JsonInteger(in[kVersionKey], 1, std::numeric_limits<int>::max());
        if (!v)
            problems.push_back("formatVersion must be a whole number from 1");
        else if (*v > kParameterFileVersion)
            problems.push_back("formatVersion " + std::to_string(*v) +
                               " is newer than this vexlorctl reads (" +
                               std::to_string(kParameterFileVersion) + ")");
        else
            info.version = static_cast<int>(*v);
    }
    if (in.contains(kSlaveKey)) {
        if (const auto v = JsonInteger(in[kSlaveKey], 0, 255))
            info.slave = static_cast<int>(*v);
        else
            problems.push_back("field 'slave' must be a whole number from 0 to 255");
    }
    if (in.contains(kPortKey)) {
        if (in[kPortKey].is_string())
            info.port = in[kPortKey].get<std::string>();
        else
            problems.push_back("field 'port' must be a text");
    }
    if (in.contains(kReadAtKey)) {
        if (in[kReadAtKey].is_string())
            info.readAt = in[kReadAtKey].get<std::string>();
        else
            problems.push_back("field 'readAt' must be a text");
    }
    // Only the type is checked: the text is copied nowhere, so form.dropCurrentLabel stays as the
    // caller passed it.
    if (in.contains(kLabelKey) && !in[kLabelKey].is_string())
        problems.push_back("field 'dropCurrentLabel' must be a text");
    // Has to happen before the texts are read, since FormFromParameterFile decodes this result to
    // compare them with. It stays empty when even one entry is bad or missing.
    if (in.contains(kRegistersKey))
        info.registers = RegistersFromJson(in[kRegistersKey], problems);
}

// wordsForm: the form the file's raw words show, when it has them; a text equal to it is not checked.
void ReadTexts(const json &in, ParameterForm &form, const ParameterForm *wordsForm,
               std::vector<std::string> &problems) {
    for (const ParameterField &f : kParameterFields) {
        if (f.kind != FieldKind::kText)
            continue;
        const std::string name = std::string("field '") + f.fileKey + "'";
        if (!in.contains(f.fileKey)) {
            problems.push_back(std::string("missing field '") + f.fileKey + "'");
            continue;
        }
        // A reference into the form: the text is stored before it is checked, so one that is no
        // number remains there beside its problem.
        std::string &text = form.Text(f);
        if (!JsonText(in[f.fileKey], text)) {
            problems.push_back(name + " must be a string or a number");
            continue;
        }
        if (wordsForm && text == wordsForm->Text(f))
            continue; // a save writes its words

        // Whole numbers are tried against the full 64-bit range, so this asks only whether the
        // text is a number: "70000" passes here for a one-register field, and RangeProblem refuses
        // it when a save is checked.
        const bool decimal = f.encoding->decimal;
        const bool number = decimal ? StrictDecimal(text).has_value()
                                    : StrictInteger(text, std::numeric_limits<std::int64_t>::min(),
                                                    std::numeric_limits<std::int64_t>::max())
                                          .has_value();
        if (!number)
            problems.push_back(name + ": '" + text + "' is not " +
                               (decimal ? "a decimal number" : "a whole number"));
    }
}

void ReadWorkMode(const json &in, ParameterForm &form, std::vector<std::string> &problems) {
    if (!in.contains(kWorkModeKey) || !in[kWorkModeKey].is_object()) {
        problems.push_back(in.contains(kWorkModeKey) ? "field 'workMode' must be an object"
                                                     : "missing object 'workMode'");
        // One problem stands for the whole object, instead of one for each row of the table.
        return;
    }
    const json &mode = in[kWorkModeKey];
    for (const auto &item : mode.items())
        if (!IsWorkModeKey(item.key()))
            problems.push_back("unknown field 'workMode." + item.key() + "'");
    for (const WorkModeBit &b : kWorkModeBits) {
        // Null stands for a missing key, so a missing value and a wrong type share one branch and
        // one message.
        const json *v = mode.contains(b.fileKey) ? &mode[b.fileKey] : nullptr;
        // The state of a trigger level is true for "low", the same mapping ParameterFileJson
        // writes; changing one side alone would invert the levels on a round trip. The comparison
        // is case-sensitive, so "Low" is refused.
        if (b.triggerLevel) {
            if (!v || !v->is_string() || (*v != kLowLevel && *v != kHighLevel))
                problems.push_back(std::string("workMode.") + b.fileKey + " must be \"high\" or \"low\"");
            else
                form.workMode.*b.state = *v == kLowLevel;
        } else if (!v || !v->is_boolean()) {
            problems.push_back(std::string("workMode.") + b.fileKey + " must be true or false");
        } else {
            form.workMode.*b.state = v->get<bool>();
        }
    }
}

// What a text may hold so that the save writes it as it stands: the window cuts a text to its register
// (a device address of 257 writes 1, a step count beyond 32 bits saturates); a file is refused instead.
// Returns the problem, or an empty text.
std::string RangeProblem(const ParameterField &f, const std::string &text) {
    const std::string name = std::string("field '") + f.fileKey + "': '" + text + "' ";
    // Gives an empty text when the number fits, else the full message: with 0 to 65535, "65535"
    // passes and "65536" is refused.
    auto whole = [&](std::int64_t min, std::int64_t max, const std::string &what) {
        return StrictInteger(text, min, max) ? std::string()
                                             : name + "is out of range: " + what + ", " +
                                                   std::to_string(min) + " to " + std::to_string(max);
    };
    // Encodings are told apart by address, so a row pointing to a copy of one would match none of
    // these tests and reach the empty result at the end, unchecked for range.
    if (f.encoding == &kLow8Encoding) {
        std::string error; // the rule's own words name command-line options that do not apply here
        return ParseSlaveAddress(text, AddressRule{}, error)
                   ? std::string()
                   : name + "refused: a drive's own address is " + std::to_string(kFirstDriveAddress) +
                         " to " + std::to_string(kLastDriveAddress);
    }
    if (f.encoding == &kU16Encoding)
        return whole(0, 65535, "one register");
    if (f.encoding == &kI16Encoding)
        return whole(-32768, 32767, "one signed register");
    if (f.encoding == &kI32Encoding)
        return whole(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(),
                     "a signed 32-bit count");
    if (f.encoding == &kPercentEncoding) {
        const auto v = StrictDecimal(text);
        // Both ends belong to the range: 30 and 100 pass, 29.9 and 100.1 do not.
        return v && *v >= 30 && *v <= 100 ? std::string()
                                          : name + "is out of range: a percentage from 30 to 100";
    }
    if (f.encoding == &kFloatEncoding)
        return StrictFloat(text) ? std::string() : name + "is out of range: a finite single-precision number";
    return {};
}

// The save's own checks (steps 2 and 4), with the texts it would show, and the ranges of every text.
// wordsForm: the form the file's raw words show, when it has them; a field still showing its words is
// written as its words and not checked.
void CheckSaveValues(const ParameterForm &form, const ParameterForm *wordsForm,
                     std::vector<std::string> &problems) {
    for (const ParameterField &f : kParameterFields) {
        if (f.kind != FieldKind::kText)
            continue;
        if (wordsForm && ShowsItsWords(f, form, *wordsForm))
            continue; // its words are written as they are
        // The number test is repeated because ReadTexts reports a bad text and carries on; without
        // it FieldValue would be asked for the value of a text that is no number.
        const bool number = f.encoding->decimal
                                ? StrictDecimal(form.Text(f)).has_value()
                                : StrictInteger(form.Text(f), std::numeric_limits<std::int64_t>::min(),
                                                std::numeric_limits<std::int64_t>::max())
                                      .has_value();
        if (!number)
            continue; // missing or no number: already reported
        // The save's own check first, with its own message; then the range (65537 passes the list as 1).
        if (const char *refusal = RefusalOf(f, FieldValue(f, form))) {
            problems.push_back(std::string("field '") + f.fileKey + "': '" + form.Text(f) +
                               "' refused: " + refusal);
            continue;
        }
        if (const std::string problem = RangeProblem(f, form.Text(f)); !problem.empty())
            problems.push_back(problem);
    }
}

} // namespace

// Writes the layout FormFromParameterFile accepts, so the two must change together. The form's
// texts go out as strings, unchecked, which is how a text such as "nan" can get into a file.
json ParameterFileJson(const ParameterForm &form, std::uint8_t slave, const std::string &port,
                       const std::string &readAt, const RegisterWords *words) {
    json out = json::object();
    out[kVersionKey] = kParameterFileVersion;
    out[kSlaveKey] = slave;
    if (!port.empty())
        out[kPortKey] = port;
    out[kReadAtKey] = readAt;
    for (const ParameterField &f : kParameterFields)
        if (f.kind == FieldKind::kText)
            out[f.fileKey] = form.Text(f);
    json mode = json::object();
    for (const WorkModeBit &b : kWorkModeBits) {
        const bool on = form.workMode.*b.state;
        if (b.triggerLevel)
            mode[b.fileKey] = on ? kLowLevel : kHighLevel;
        else
            mode[b.fileKey] = on;
    }
    out[kWorkModeKey] = mode;
    out[kLabelKey] = form.dropCurrentLabel;
    if (words)
        out[kRegistersKey] = RegistersJson(*words);
    return out;
}

std::vector<std::string> FormFromParameterFile(const json &in, ValueChecks checks, ParameterForm &form,
                                               ParameterFileInfo &info) {
    std::vector<std::string> problems;
    if (!in.is_object()) {
        problems.push_back("the parameter file must hold one JSON object");
        return problems;
    }
    for (const auto &item : in.items())
        if (!IsTopLevelKey(item.key()))
            problems.push_back("unknown field '" + item.key() + "'");
    // The order matters: info supplies the words, the words give the form to compare with, and the
    // save checks need the texts already filled in.
    ReadInfo(in, info, problems);
    std::optional<ParameterForm> wordsForm;
    if (info.registers)
        wordsForm = FormOfWords(*info.registers);
    // Points into wordsForm and is valid only while that local lives. Null means there are no
    // usable words, and then no text skips its checks.
    const ParameterForm *shown = wordsForm ? &*wordsForm : nullptr;
    ReadTexts(in, form, shown, problems);
    ReadWorkMode(in, form, problems);
    if (checks == ValueChecks::kSave)
        CheckSaveValues(form, shown, problems);
    return problems;
}

namespace {

// Notes every key that an object of the text holds twice, with the keys of the objects around it.
class DuplicateKeys {
  public:
    explicit DuplicateKeys(std::vector<std::string> &duplicates) : duplicates_(duplicates) {}

    // The parser calls this at each step through the text, and open_ mirrors the nesting at that
    // moment. Duplicates have to be caught here, because the finished object holds a key only
    // once.
    bool operator()(int, json::parse_event_t event, json &parsed) {
        switch (event) {
        case json::parse_event_t::object_start:
        case json::parse_event_t::array_start:
            // Arrays get a level too, so that array_end removes its own level and not that of the
            // object around it.
            open_.push_back({event == json::parse_event_t::object_start, {}, {}});
            break;
        case json::parse_event_t::object_end:
        case json::parse_event_t::array_end:
            if (!open_.empty())
                open_.pop_back();
            break;
        case json::parse_event_t::key:
            if (!open_.empty() && parsed.is_string()) {
                Level &level = open_.back();
                level.key = parsed.get<std::string>();
                // The insert fails for a name already in this level's set, so a name given three
                // times adds the problem twice. The same name in two different objects is no
                // duplicate.
                if (!level.keys.insert(level.key).second)
                    duplicates_.push_back("field '" + Path() + "' is given twice");
            }
            break;
        case json::parse_event_t::value:
            break;
        }
        // True tells the parser to keep the value; false would drop it from the result.
        return true;
    }

  private:
    struct Level {
        bool object;
        std::set<std::string> keys;
        std::string key; // the last key read in this object
    };

    std::string Path() const {
        // Joins the last key of each open object and skips arrays. While upSwitch is read inside
        // workMode the levels hold "workMode" and "upSwitch", giving "workMode.upSwitch".
        std::string path;
        for (const Level &level : open_)
            if (level.object)
                path += (path.empty() ? "" : ".") + level.key;
        return path;
    }

    // A reference, because the parser works on its own copy of this callback and names kept in a
    // member would not reach the caller. The vector must outlive the parse.
    std::vector<std::string> &duplicates_;
    std::vector<Level> open_;
};

// The reason of a parse error without the library's prefix: what follows "parse error at line L,
// column C: " or "parse error: ".
std::string ParseErrorReason(const std::string &what) {
    // The library's text opens with a tag spelled "parse_error"; the space in the search skips it,
    // so the colon looked for next is the one after the position.
    const std::string::size_type at = what.find("parse error");
    if (at == std::string::npos)
        return what;
    const std::string::size_type colon = what.find(": ", at);
    return colon == std::string::npos ? what.substr(at) : what.substr(colon + 2);
}

} // namespace

bool ParseParameterFileText(const std::string &text, json &out, std::string &syntaxError,
                            std::vector<std::string> &duplicates) {
    try {
        out = json::parse(text, DuplicateKeys(duplicates));
        return true;
    } catch (const json::parse_error &e) {
        // byte is the position of the character that broke the text, counted from 1.
        const std::size_t end = std::min<std::size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
        // For "{\nx" the byte is 3 and end is 2: the newline at index 1 moves line to 2 and
        // lineStart to 2, so the column is 1. Columns count bytes, not characters.
        std::size_t line = 1, lineStart = 0;
        for (std::size_t i = 0; i < end; ++i)
            if (text[i] == '\n') {
                ++line;
                lineStart = i + 1;
            }
        syntaxError = "line " + std::to_string(line) + ", column " + std::to_string(end - lineStart + 1) +
                      ": " + ParseErrorReason(e.what());
        return false;
    }
}

namespace {

// Reads at most kMaxParameterFileBytes + 1 bytes, so a bigger input is seen without keeping it.
void ReadBounded(std::istream &in, std::string &text) {
    char chunk[4096];
    // A text of exactly the limit still gets one more read, which tells a file of that size from a
    // bigger one.
    while (text.size() <= kMaxParameterFileBytes && in.read(chunk, sizeof chunk))
        text.append(chunk, sizeof chunk);
    // The read that ends the loop may have fetched part of a chunk: of 5000 bytes, 4096 go in
    // above and 904 here. A text already over the limit needs no more.
    if (text.size() <= kMaxParameterFileBytes)
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
}

bool WithinLimit(const std::string &name, const std::string &text, std::string &error) {
    if (text.size() <= kMaxParameterFileBytes)
        return true;
    error = "'" + name + "' is larger than 1 MiB: no parameter file";
    return false;
}

} // namespace

bool ReadParameterFileText(std::istream &in, const std::string &name, std::string &text, std::string &error) {
    // The bytes are appended and what text already holds counts towards the limit, so callers pass
    // an empty string.
    ReadBounded(in, text);
    // Reaching the end sets eofbit and failbit but not badbit, so this singles out a real read
    // error from a normal end.
    if (in.bad()) {
        error = "cannot read '" + name + "'";
        return false;
    }
    return WithinLimit(name, text, error);
}

bool ReadParameterFileText(const std::string &path, std::string &text, std::string &error) {
    // A UTF-8 path names the same file on every platform (the window's file dialogs give UTF-8).
    const std::filesystem::path at = std::filesystem::u8path(path);
    std::error_code ec;
    // With ec the call reports failure as false instead of throwing, so a path that does not exist
    // goes on to the open below and gets its message there.
    if (std::filesystem::is_directory(at, ec)) {
        error = "'" + path + "' is a folder, not a parameter file";
        return false;
    }
    std::ifstream file(at, std::ios::binary);
    if (!file) {
        error = "cannot read '" + path + "': " + std::strerror(errno);
        return false;
    }
    return ReadParameterFileText(file, path, text, error);
}

ParameterFileLoad LoadParameterFileText(const std::string &text, ValueChecks checks, ParameterForm &form,
                                        ParameterFileInfo &info) {
    ParameterFileLoad load;
    json in;
    // Duplicates go straight into load.problems, ahead of the field problems. After a syntax error
    // form and info are untouched, though duplicates met before it stay listed.
    if (!ParseParameterFileText(text, in, load.syntaxError, load.problems))
        return load;
    const std::vector<std::string> fieldProblems = FormFromParameterFile(in, checks, form, info);
    load.problems.insert(load.problems.end(), fieldProblems.begin(), fieldProblems.end());
    return load;
}

std::string UtcTimestampNow() {
    return UtcText(std::time(nullptr), "%Y-%m-%dT%H:%M:%SZ");
}

} // namespace vexlor
