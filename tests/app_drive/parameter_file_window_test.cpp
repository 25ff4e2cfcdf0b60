// The main window's parameter files against the simulator and the shell: Ctrl+S after a read writes
// what `vexlorctl read --json` prints, Ctrl+O fills the form and sends nothing, a bad file changes
// nothing, and the folder of the last file is kept in config.ini.
#include "app/compare_window.h"
#include "app/main_dialog_ids.h"
#include "app/parameter_file_actions.h"
#include "commission/raw_words.h"
#include "tests/app_drive/drive_window_fixture.h"
#include "tests/support/cli_process.h"
#include "ui/event_loop.h"
#include "ui/file_dialog.h"
#include "ui/list_view.h"
#include "ui/popup_menu.h"
#include "ui/test_input.h"
#include "ui/test_window_view.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace vexlor::app::test {
namespace {

using nlohmann::json;
using vexlor::test::ReadWholeFile;

class ParameterFileWindowTest : public DriveWindowTest {
  protected:
    void TearDown() override {
        ui::SetOpenFileHook({});
        ui::SetSaveFileHook({});
        ui::SetPopupMenuHook({});
        DriveWindowTest::TearDown();
    }

    // The window's file dialog answered by typing an absolute path and Return, then the key.
    void ControlKeyWithTypedPath(char letter, const std::string &path) {
        ui::test::TypeIntoNextFileDialog(path);
        ui::test::PressControlKey(*dialog, letter);
        ui::ProcessEventsFor(50);
    }

    // The dialogs answered by the layer's hook with path; the requests are kept.
    void AnswerFileDialogsWith(const std::string &path) {
        const auto answer = [this, path](const ui::SaveFileRequest &r) -> std::optional<std::string> {
            requests.push_back(r);
            return path;
        };
        ui::SetOpenFileHook(answer);
        ui::SetSaveFileHook(answer);
    }

    static json Without(json file, const char *key) {
        file.erase(key);
        return file;
    }

    void WriteFile(const std::string &path, const std::string &text) const { std::ofstream(path) << text; }

    std::vector<ui::SaveFileRequest> requests;
};

// The bar: the read button pressed by keyboard, Ctrl+S with a typed path; the file equals the shell's
// read of the same drive; Ctrl+O of a copy with another run speed and Ctrl+S write that speed, which
// the shell then saves to the drive and reads back.
TEST_F(ParameterFileWindowTest, SavedAfterAReadIsTheShellsReadAndComesBackThroughTheForm) {
    OpenOnSimulator();
    ui::test::Focus(*dialog, kIdReadParams);
    ui::test::Press(*dialog, ui::test::Key::Enter);
    ASSERT_EQ(Text(kIdRunRpm), "120.0");
    const std::string first = scratch().File("first.json");
    ControlKeyWithTypedPath('S', first);
    ASSERT_TRUE(std::filesystem::exists(first)) << "Ctrl+S and a typed path wrote nothing";
    EXPECT_TRUE(messages.empty()) << messages.front();
    Click(kIdOpenClose); // the shell needs the line

    vexlor::test::CliProcess cli(scratch());
    const std::vector<std::string> line{"--port", sim->devicePath(), "--slave", "1"};
    auto shell = [&](std::vector<std::string> command) {
        command.insert(command.begin(), line.begin(), line.end());
        return cli.Run(command);
    };
    const vexlor::test::CliRun read = shell({"read", "--json"});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    const json fromWindow = json::parse(ReadWholeFile(first));
    EXPECT_EQ(Without(fromWindow, "readAt"), Without(json::parse(read.out), "readAt"));
    EXPECT_TRUE(fromWindow.contains("registers"));

    json copy = fromWindow;
    copy["runRpm"] = "250.0";
    const std::string edited = scratch().File("edited.json");
    WriteFile(edited, copy.dump(2));
    const long requestsBefore = SimRequests();
    ControlKeyWithTypedPath('O', edited);
    EXPECT_EQ(Text(kIdRunRpm), "250.0");
    EXPECT_EQ(SimRequests(), requestsBefore) << "a load sends nothing";
    const std::string second = scratch().File("second.json");
    ControlKeyWithTypedPath('S', second);
    ASSERT_TRUE(std::filesystem::exists(second));
    EXPECT_EQ(json::parse(ReadWholeFile(second))["runRpm"], "250.0");

    const vexlor::test::CliRun save = shell({"save", second});
    ASSERT_EQ(save.exitCode, 0) << save.err;
    const vexlor::test::CliRun back = shell({"read", "--json"});
    ASSERT_EQ(back.exitCode, 0) << back.err;
    EXPECT_EQ(json::parse(back.out)["runRpm"], "250.0");
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// Ctrl+O of a copy whose run speed text was edited beside its words (3038-3039 still say 120.0): Ctrl+S
// writes no words that its texts contradict, and the shell saves the edited speed from that file. A
// file whose every field still shows its words keeps them.
TEST_F(ParameterFileWindowTest, SavedAfterLoadingAnEditedFileHoldsNoWordsItsTextsContradict) {
    OpenOnSimulator();
    Click(kIdReadParams);
    ASSERT_EQ(Text(kIdRunRpm), "120.0");
    const std::string read = scratch().File("read.json");
    ControlKeyWithTypedPath('S', read);
    const json fromRead = json::parse(ReadWholeFile(read));
    ASSERT_TRUE(fromRead.contains("registers"));

    json copy = fromRead;
    copy["runRpm"] = "150.0";
    const std::string edited = scratch().File("edited.json");
    WriteFile(edited, copy.dump(2));
    ControlKeyWithTypedPath('O', edited);
    ASSERT_EQ(Text(kIdRunRpm), "150.0");
    const std::string saved = scratch().File("saved.json");
    ControlKeyWithTypedPath('S', saved);
    ASSERT_TRUE(std::filesystem::exists(saved));
    const json file = json::parse(ReadWholeFile(saved));
    EXPECT_EQ(file["runRpm"], "150.0");
    if (file.contains("registers")) { // whatever words it keeps must show its texts
        std::vector<std::string> problems;
        const std::optional<RegisterWords> words = RegistersFromJson(file["registers"], problems);
        ASSERT_TRUE(words) << problems.front();
        EXPECT_EQ(FormOfWords(*words).Text(FieldOfSaveStep(9)), "150.0");
    }
    EXPECT_FALSE(file.contains("registers")) << "the file keeps all 23 words or none";

    Click(kIdOpenClose); // the shell needs the line
    vexlor::test::CliProcess cli(scratch());
    const std::vector<std::string> line{"--port", sim->devicePath(), "--slave", "1"};
    auto shell = [&](std::vector<std::string> command) {
        command.insert(command.begin(), line.begin(), line.end());
        return cli.Run(command);
    };
    const vexlor::test::CliRun save = shell({"save", saved});
    ASSERT_EQ(save.exitCode, 0) << save.err;
    const vexlor::test::CliRun back = shell({"read", "--json"});
    ASSERT_EQ(back.exitCode, 0) << back.err;
    EXPECT_EQ(json::parse(back.out)["runRpm"], "150.0");

    // The unedited file back in the form: its words go out with the next Ctrl+S as they came.
    ControlKeyWithTypedPath('O', read);
    const std::string again = scratch().File("again.json");
    ControlKeyWithTypedPath('S', again);
    EXPECT_EQ(json::parse(ReadWholeFile(again))["registers"], fromRead["registers"]);
    EXPECT_TRUE(messages.empty()) << messages.front();
}

struct BadFileCase {
    const char *name;
    std::function<std::string(json)> text; // the file made from a good one; empty for no file
    const char *named;                     // what the message names besides the file
};

class BadParameterFileTest : public ParameterFileWindowTest,
                             public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadParameterFileTest, LeavesTheFormAsItWasAndNamesTheFileAndTheField) {
    OpenOnSimulator();
    Click(kIdReadParams);
    const std::string good = scratch().File("good.json");
    AnswerFileDialogsWith(good);
    ui::test::PressControlKey(*dialog, 'S');
    ASSERT_TRUE(std::filesystem::exists(good));
    Type(kIdTargetPos, "777"); // typed since the last read: kept as well
    const std::string path = scratch().File("bad.json");
    const std::string text = GetParam().text(json::parse(ReadWholeFile(good)));
    if (!text.empty())
        WriteFile(path, text);
    AnswerFileDialogsWith(path);
    const long requestsBefore = SimRequests();
    ui::test::PressControlKey(*dialog, 'O');

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(path), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find(GetParam().named), std::string::npos) << messages[0];
    EXPECT_EQ(messages[0].rfind("参数文件未载入, 表单未改变:\n", 0), 0u) << messages[0];
    EXPECT_EQ(Text(kIdRunRpm), "120.0");
    EXPECT_EQ(Text(kIdIndexer), "16");
    EXPECT_EQ(Text(kIdTargetPos), "777");
    EXPECT_TRUE(Checked(kIdHoldWhenStopped));
    EXPECT_EQ(SimRequests(), requestsBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadParameterFileTest,
    ::testing::Values(
        BadFileCase{"Missing", [](json) { return std::string(); }, "cannot read"},
        BadFileCase{"NoJson", [](json) { return std::string("{\"runRpm\": "); }, "not valid JSON"},
        BadFileCase{"NoParameterFile", [](json) { return std::string("[1, 2]"); }, "one JSON object"},
        BadFileCase{"UnknownField",
                    [](json f) {
                        f["runSpeed"] = "1";
                        return f.dump();
                    },
                    "runSpeed"},
        BadFileCase{"NoNumber",
                    [](json f) {
                        f["homeRpm"] = "fast";
                        f.erase("registers");
                        return f.dump();
                    },
                    "homeRpm"},
        BadFileCase{"SubdivisionTheSaveRefuses",
                    [](json f) {
                        f["indexer"] = "17";
                        f.erase("registers");
                        return f.dump();
                    },
                    "indexer"},
        BadFileCase{"MissingField",
                    [](json f) {
                        f.erase("dropRpm");
                        return f.dump();
                    },
                    "dropRpm"}),
    [](const ::testing::TestParamInfo<BadFileCase> &p) { return std::string(p.param.name); });

TEST_F(ParameterFileWindowTest, TheFolderOfTheLastFileIsKeptInConfigIni) {
    OpenOnSimulator();
    Click(kIdReadParams);
    std::filesystem::create_directory(scratch().File("files"));
    const std::string path = scratch().File("files/drive.json");
    AnswerFileDialogsWith(path);
    ui::test::PressControlKey(*dialog, 'S');
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_NE(ReadSettings()->find("[ParameterFiles]\r\nfolder=" + scratch().File("files")), std::string::npos)
        << *ReadSettings();
    // The menu's load opens there, and a load keeps the form's texts.
    ui::SetPopupMenuHook([](const std::vector<ui::MenuItem> &) { return CMyVexlorToolDlg::kMenuLoadFile; });
    ui::test::RequestContextMenu(*dialog, ui::test::MenuRequest::RightClick);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].folder, scratch().File("files"));
    EXPECT_EQ(requests[1].title, "从文件载入参数");
    EXPECT_EQ(Text(kIdRunRpm), "120.0");
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(ParameterFileWindowTest, CompareWithFileListsTheEditedFieldAndNothingWhenTheyAgree) {
    OpenOnSimulator();
    Click(kIdReadParams);
    const std::string path = scratch().File("drive.json");
    AnswerFileDialogsWith(path);
    ui::test::PressControlKey(*dialog, 'S');
    Type(kIdRunRpm, "120"); // the same speed as "120.0"
    ui::SetPopupMenuHook([](const std::vector<ui::MenuItem> &) { return CMyVexlorToolDlg::kMenuCompareFile; });
    ui::test::RequestContextMenu(*dialog, ui::test::MenuRequest::RightClick);
    ASSERT_TRUE(dialog->m_wndCompare.IsWindowCreated());
    EXPECT_TRUE(dialog->m_wndCompare.Rows().empty());
    EXPECT_EQ(dialog->m_wndCompare.GetDlgItemText(compare_ids::kSummary), "没有不同");
    EXPECT_EQ(dialog->m_wndCompare.GetDlgItemText(compare_ids::kOtherSide), "文件: " + path);

    Type(kIdRunRpm, "250");
    Click(kIdReverseDirection);
    ui::test::RequestContextMenu(*dialog, ui::test::MenuRequest::RightClick);
    const std::vector<CompareRow> &rows = dialog->m_wndCompare.Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].field, "开机运行速度[rpm]");
    EXPECT_EQ(rows[0].windowValue, "250");
    EXPECT_EQ(rows[0].otherValue, "120.0");
    EXPECT_EQ(rows[1].field, "电机方向反置");
    EXPECT_EQ(rows[1].windowValue, "true");
    EXPECT_EQ(rows[1].otherValue, "false");
    EXPECT_EQ(ui::ListGetCellText(dialog->m_wndCompare, compare_ids::kList, 0, 2), "120.0");
    EXPECT_EQ(dialog->m_wndCompare.GetDlgItemText(compare_ids::kSummary), "2 处不同");
    EXPECT_EQ(Text(kIdRunRpm), "250") << "a comparison leaves the form alone";
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(ParameterFileWindowTest, CompareWithDriveReadsTheDriveAndLeavesTheFormAlone) {
    OpenOnSimulator();
    Click(kIdReadParams);
    ui::SetPopupMenuHook([](const std::vector<ui::MenuItem> &) { return CMyVexlorToolDlg::kMenuCompareDrive; });
    ui::test::RequestContextMenu(*dialog, ui::test::MenuRequest::RightClick);
    EXPECT_TRUE(dialog->m_wndCompare.Rows().empty());
    EXPECT_EQ(dialog->m_wndCompare.GetDlgItemText(compare_ids::kOtherSide), "驱动器, 从站 1");

    Type(kIdHomeRpm, "75.5");
    const long before = SimRequests();
    ui::test::RequestContextMenu(*dialog, ui::test::MenuRequest::RightClick);
    EXPECT_EQ(SimRequests() - before, 4) << "the four read blocks, nothing written";
    ASSERT_EQ(dialog->m_wndCompare.Rows().size(), 1u);
    EXPECT_EQ(dialog->m_wndCompare.Rows()[0].field, "找零速度[rpm]");
    EXPECT_EQ(dialog->m_wndCompare.Rows()[0].windowValue, "75.5");
    EXPECT_EQ(dialog->m_wndCompare.Rows()[0].otherValue, "60.0");
    EXPECT_EQ(Text(kIdHomeRpm), "75.5");
    // In English the window says so in its words.
    ui::SetPopupMenuHook([](const std::vector<ui::MenuItem> &) { return CMyVexlorToolDlg::kMenuLanguage; });
    ui::test::RequestContextMenu(*dialog, ui::test::MenuRequest::RightClick);
    EXPECT_EQ(ui::test::ShownItemText(dialog->m_wndCompare, compare_ids::kSummary), "1 difference");
    ui::SetPopupMenuHook([](const std::vector<ui::MenuItem> &) { return CMyVexlorToolDlg::kMenuLanguage; });
    ui::test::RequestContextMenu(*dialog, ui::test::MenuRequest::RightClick);
}

// Before a read the form is empty: no file the shell would refuse is written.
TEST_F(ParameterFileWindowTest, AnEmptyFormIsNoParameterFile) {
    Start();
    const std::string path = scratch().File("empty.json");
    AnswerFileDialogsWith(path);
    ui::test::PressControlKey(*dialog, 'S');
    EXPECT_TRUE(requests.empty()) << "no file dialog for a form that cannot be saved";
    EXPECT_FALSE(std::filesystem::exists(path));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("表单不能保存为参数文件:\n", 0), 0u) << messages[0];
    EXPECT_NE(messages[0].find("runRpm"), std::string::npos) << messages[0];
}

} // namespace
} // namespace vexlor::app::test
