// The parameter file: what it takes, what it refuses (all problems at once), and comparing it with a
// drive's form as the form shows both.
#include "commission/form_compare.h"
#include "commission/parameter_file.h"

#include <gtest/gtest.h>

namespace vexlor {
namespace {

using nlohmann::json;

// A file as vexlorctl wrote it before the format had a version: no formatVersion, slave or readAt.
json LegacyFile() {
    // Each call parses a fresh object, so a test may edit or erase fields without touching another
    // test's file. The tests below expect no problem from this text, so every field in it,
    // dropCurrentLabel included, has to stay one the loader knows.
    return json::parse(R"({
      "deviceAddr": "1", "indexer": "16", "driveBaud": "9600", "homeMaxSteps": "200000",
      "switchOffSteps": "3200", "staticCurrent": "50", "dropRatio": "70", "dropRpm": "300.0",
      "homeRpm": "60.0", "runRpm": "120.0",
      "workMode": {"upSwitch": "high", "dwSwitch": "low", "zeroSwitch": "high", "reverseDirection": false,
                   "holdWhenStopped": true, "errorOnDwSwitch": false, "errorOnUpSwitch": true},
      "dropCurrentLabel": "降电流:在0-300.0Rpm按扭矩曲线%70扭矩输出"})");
}

// Every problem the save's checks find in file.
std::vector<std::string> SaveProblems(const json &file) {
    // The filled form and info are dropped here; a test that needs the loaded values calls
    // FormFromParameterFile itself.
    ParameterForm form;
    ParameterFileInfo info;
    return FormFromParameterFile(file, ValueChecks::kSave, form, info);
}

TEST(ParameterFile, LoadsAFileWithoutVersionAsBefore) {
    ParameterForm form;
    ParameterFileInfo info;
    EXPECT_TRUE(FormFromParameterFile(LegacyFile(), ValueChecks::kSave, form, info).empty());
    // Version 0 stands for a file that has no formatVersion, and the slave stays unset instead of
    // taking some default address.
    EXPECT_EQ(info.version, 0);
    EXPECT_FALSE(info.slave);
    EXPECT_EQ(form.Text(ParameterId::kIndexer), "16");
    EXPECT_EQ(form.Text(ParameterId::kRunRpm), "120.0");
    // The switch words become flags: "low" for dwSwitch sets dwLowLevel.
    EXPECT_TRUE(form.workMode.dwLowLevel);
    EXPECT_TRUE(form.workMode.errorOnUpSwitch);
}

TEST(ParameterFile, WrittenFileCarriesVersionSlaveAndTimeAndLoadsBack) {
    ParameterForm read;
    ParameterFileInfo ignored;
    // An assertion, because everything below is built from this form; a failed load would make the
    // later comparisons meaningless.
    ASSERT_TRUE(FormFromParameterFile(LegacyFile(), ValueChecks::kSave, read, ignored).empty());
    const json file = ParameterFileJson(read, 7, "COM3", "2024-05-01T12:34:56Z");
    EXPECT_EQ(file["formatVersion"], kParameterFileVersion);
    EXPECT_EQ(file["slave"], 7);
    EXPECT_EQ(file["readAt"], "2024-05-01T12:34:56Z");
    EXPECT_EQ(file["port"], "COM3");
    // An empty port name leaves the key out altogether, so a reader never meets an empty port.
    EXPECT_FALSE(ParameterFileJson(read, 7, "", "2024-05-01T12:34:56Z").contains("port"));
    ParameterForm again;
    ParameterFileInfo info;
    EXPECT_TRUE(FormFromParameterFile(file, ValueChecks::kSave, again, info).empty());
    EXPECT_EQ(info.version, kParameterFileVersion);
    EXPECT_EQ(info.slave, 7);
    EXPECT_EQ(info.readAt, "2024-05-01T12:34:56Z");
    EXPECT_EQ(info.port, "COM3");
    // Closes the round trip: the form written to JSON and loaded again shows no difference from
    // the one it came from.
    EXPECT_TRUE(CompareForms(read, again).empty());
}

// JSON takes the last of two equal keys; a parameter file must not hide a second value that way.
TEST(ParameterFileText, RefusesEveryKeyGivenTwice) {
    // Raw text is needed, since a json object cannot hold a key twice. Keys count per object:
    // indexer, upSwitch and 3000 each repeat inside one object, while the two "a" keys sit in
    // separate objects of the list and are no duplicates.
    const std::string text = R"({"indexer": "16", "runRpm": "1", "indexer": "32",
      "workMode": {"upSwitch": "high", "upSwitch": "low"},
      "registers": {"3000": "0x0001", "3000": "0x0002"}, "list": [{"a": 1}, {"a": 2}]})";
    json in;
    std::string syntaxError;
    std::vector<std::string> duplicates;
    // Repeated keys do not fail the parse. The call returns true and lists them separately, so a
    // caller has to look at duplicates as well as at the result.
    ASSERT_TRUE(ParseParameterFileText(text, in, syntaxError, duplicates)) << syntaxError;
    EXPECT_EQ(duplicates, (std::vector<std::string>{"field 'indexer' is given twice",
                                                    "field 'workMode.upSwitch' is given twice",
                                                    "field 'registers.3000' is given twice"}));
    // Emptied first, so that entries of the parse above cannot be taken for findings in the clean
    // text.
    duplicates.clear();
    ASSERT_TRUE(ParseParameterFileText(LegacyFile().dump(2), in, syntaxError, duplicates));
    EXPECT_TRUE(duplicates.empty());
    EXPECT_EQ(in, LegacyFile());
}

struct SyntaxCase {
    const char *text;
    const char *error;
};

class ParameterFileSyntax : public ::testing::TestWithParam<SyntaxCase> {};

// A text that is no JSON says where it breaks and why.
TEST_P(ParameterFileSyntax, NamesLineColumnAndReason) {
    json in;
    std::string syntaxError;
    std::vector<std::string> duplicates;
    EXPECT_FALSE(ParseParameterFileText(GetParam().text, in, syntaxError, duplicates));
    // The whole message is compared, so a change in the JSON library's wording shows up here too.
    EXPECT_EQ(syntaxError, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParameterFileSyntax,
    ::testing::Values(
        SyntaxCase{"{\n  \"indexer\": \"16\",\n  \"runRpm\" \"1\"\n}",
                   "line 3, column 14: syntax error while parsing object separator - unexpected string "
                   "literal; expected ':'"},
        SyntaxCase{"{\"indexer\": \"16\",}",
                   "line 1, column 18: syntax error while parsing object key - unexpected '}'; expected string "
                   "literal"},
        SyntaxCase{"", "line 1, column 1: syntax error while parsing value - unexpected end of input; expected "
                       "'[', '{', or a literal"},
        SyntaxCase{"{\"a\": 1}\n{", "line 2, column 1: syntax error while parsing value - unexpected '{'; "
                                   "expected end of input"}));

TEST(ParameterFile, ReportsEveryProblemAtOnce) {
    json file = LegacyFile();
    file["indexer"] = "3";      // refused by the save's list
    // A JSON number is accepted as a field's value and turned into text, which is why the message
    // quotes '115200' and complains of the baud rate, not of the type.
    file["driveBaud"] = 115200; // refused too, given as a number
    file["colour"] = "blue";    // unknown
    file["homeRpm"] = true;     // wrong type
    // The last character is the letter O, not a zero.
    file["runRpm"] = "12O";     // no number
    file["workMode"]["upSwitch"] = "middle";
    file["workMode"]["speed"] = 1; // unknown
    const auto problems = SaveProblems(file);
    // Problems of structure come first, those of the save's lists last, whatever order the edits
    // above were made in. homeRpm and runRpm appear once each: a value that is already malformed
    // gets no second message.
    const std::vector<std::string> expected = {
        "unknown field 'colour'",
        "field 'homeRpm' must be a string or a number",
        "field 'runRpm': '12O' is not a decimal number",
        "unknown field 'workMode.speed'",
        "workMode.upSwitch must be \"high\" or \"low\"",
        "field 'indexer': '3' refused: Indexer Must:1 2 4 8 16 32 64 128",
        "field 'driveBaud': '115200' refused: baud rate Must:2400 4800 9600 19200 38400",
    };
    EXPECT_EQ(problems, expected);
}

TEST(ParameterFile, StructureChecksLeaveTheSaveListsToTheSave) {
    json file = LegacyFile();
    file["indexer"] = "3";
    ParameterForm form;
    ParameterFileInfo info;
    // "3" is a well-formed number, so the structure check passes it; only the save's list of
    // allowed values refuses it, as the next line shows.
    EXPECT_TRUE(FormFromParameterFile(file, ValueChecks::kStructure, form, info).empty());
    EXPECT_EQ(SaveProblems(file).size(), 1u);
}

TEST(ParameterFile, RefusesMissingFieldsBadMetadataAndNewerVersions) {
    json file = LegacyFile();
    file.erase("homeRpm");
    // A missing workMode gives one message for the object, not one for each switch in it.
    file.erase("workMode");
    file["formatVersion"] = 3;
    file["slave"] = 300;
    file["readAt"] = 5;
    const auto problems = SaveProblems(file);
    const std::vector<std::string> expected = {
        "formatVersion 3 is newer than this vexlorctl reads (2)",
        "field 'slave' must be a whole number from 0 to 255",
        "field 'readAt' must be a text",
        "missing field 'homeRpm'",
        "missing object 'workMode'",
    };
    EXPECT_EQ(problems, expected);
    // A top level that is no object gives a single problem instead of a list of missing fields.
    EXPECT_EQ(SaveProblems(json::array()).size(), 1u);
}

struct ShownCase {
    ParameterId field;
    const char *typed;
    const char *shown; // as a read shows the value the save writes
};

class FormAfterSaveTest : public ::testing::TestWithParam<ShownCase> {};

TEST_P(FormAfterSaveTest, ShowsWhatTheDriveWouldShow) {
    ParameterForm form;
    // Only the case's field is set; the others keep what a new form holds, so FormAfterSave has to
    // cope with those as well.
    form.Text(GetParam().field) = GetParam().typed;
    EXPECT_EQ(FormAfterSave(form).Text(GetParam().field), GetParam().shown);
}

// The cases follow a value through its register width. The address keeps 8 bits: 257 - 256 = 1.
// Indexer and baud keep 16: 65537 - 65536 = 1 and 103936 - 65536 = 38400. Static current is read
// back signed, so 65535 shows as -1. Step counts keep their sign but lose a leading plus, and
// speeds are shown with one decimal, so 60.04 becomes 60.0.
INSTANTIATE_TEST_SUITE_P(Texts, FormAfterSaveTest,
                         ::testing::Values(ShownCase{ParameterId::kRunRpm, "250", "250.0"},
                                           ShownCase{ParameterId::kHomeRpm, "60.04", "60.0"},
                                           ShownCase{ParameterId::kDeviceAddr, "257", "1"},
                                           ShownCase{ParameterId::kIndexer, "65537", "1"},
                                           ShownCase{ParameterId::kDriveBaud, "103936", "38400"},
                                           ShownCase{ParameterId::kStaticCurrent, "65535", "-1"},
                                           ShownCase{ParameterId::kHomeMaxSteps, "-5", "-5"},
                                           ShownCase{ParameterId::kSwitchOffSteps, "+3200", "3200"},
                                           ShownCase{ParameterId::kDropRatio, "59", "59"},
                                           ShownCase{ParameterId::kDropRpm, "1e2", "100.0"}));

TEST(CompareForms, ListsTextAndWorkModeDifferencesInFormOrder) {
    ParameterForm drive;
    ParameterFileInfo info;
    ASSERT_TRUE(FormFromParameterFile(LegacyFile(), ValueChecks::kSave, drive, info).empty());
    // Starting from a copy means that only the edits below can appear as differences.
    ParameterForm file = drive;
    file.Text(ParameterId::kRunRpm) = "120"; // the same speed
    EXPECT_TRUE(CompareForms(drive, file).empty());
    file.Text(ParameterId::kRunRpm) = "250";
    file.Text(ParameterId::kIndexer) = "32";
    file.workMode.dwLowLevel = false;
    file.workMode.reverseDirection = true;
    // runRpm was edited before indexer, yet indexer is listed first: the order is the form's, with
    // the workMode entries after the texts.
    const auto d = CompareForms(drive, file);
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[0].field, "indexer");
    EXPECT_EQ(d[0].driveValue, "16");
    EXPECT_EQ(d[0].fileValue, "32");
    EXPECT_EQ(d[1].field, "runRpm");
    EXPECT_EQ(d[1].driveValue, "120.0");
    // The file's side is given as a drive would show it, so the typed "250" comes out as "250.0".
    EXPECT_EQ(d[1].fileValue, "250.0");
    EXPECT_EQ(d[2].field, "workMode.dwSwitch");
    EXPECT_EQ(d[2].driveValue, "low");
    EXPECT_EQ(d[2].fileValue, "high");
    EXPECT_EQ(d[3].field, "workMode.reverseDirection");
    EXPECT_EQ(d[3].fileValue, "true");
}

} // namespace
} // namespace vexlor
