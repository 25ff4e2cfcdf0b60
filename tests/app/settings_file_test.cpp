// The port and baud-rate selections taken from config.ini at start, and what the start writes back.
#include "app/main_dialog_ids.h"
#include "tests/app/main_window_fixture.h"

namespace vexlor::app::test {
namespace {

// One start of the window: the file it finds, the selections it must show and the file it must
// leave.
struct LoadCase {
    const char *name;
    const char *before; // nullptr: no file
    int portIndex;      // selection of 1001 after the start
    const char *portText;
    int baudIndex;     // selection of 1020
    const char *after; // the file afterwards; nullptr: as before
};

class SettingsLoadTest : public MainWindowFixture, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(SettingsLoadTest, SelectsFromTheFile) {
    const LoadCase &c = GetParam();
    // Without this write the scratch settings file does not exist, which is the first-start
    // situation.
    if (c.before)
        WriteSettings(c.before);
    Start();
    EXPECT_EQ(dialog->ComboGetCurSel(kIdPortCombo), c.portIndex);
    EXPECT_EQ(dialog->GetDlgItemText(kIdPortCombo), c.portText);
    EXPECT_EQ(dialog->ComboGetCurSel(kIdBaudCombo), c.baudIndex);
    // The whole file is compared, so an unwanted rewrite fails too. A case with no file before
    // must give an after text, since a string cannot be built from two null pointers.
    EXPECT_EQ(ReadSettings(), std::optional<std::string>(c.after ? c.after : c.before));
    EXPECT_TRUE(messages.empty());
}

// NoFile and SecondStart form a chain: the first start writes only the port, and the second, given
// exactly that text, adds the rate 9600. A port below 1 or without digits leaves COM1 and 9600
// selected and the file untouched, even where a rate is stored. Port 31 differs: it becomes index
// 30, which the list of 30 entries lacks, so the selection is -1 with empty text, yet the stored
// 19200 is still taken as index 3. An empty rate is filled in on its own line, and the section
// after it stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsLoadTest,
    ::testing::Values(
        LoadCase{"NoFile", nullptr, 0, "COM1", 2, "[PortConfig]\r\nport=1\r\n"},
        LoadCase{"SecondStart", "[PortConfig]\r\nport=1\r\n", 0, "COM1", 2,
                 "[PortConfig]\r\nport=1\r\n\r\n[BaudRateConfig]\r\nBaudRate=9600\r\n"},
        LoadCase{"Port3With15200", "[PortConfig]\r\nport=3\r\n[BaudRateConfig]\r\nBaudRate=15200\r\n", 2,
                 "COM3", 5, nullptr},
        LoadCase{"Rate115200IsNotAStoredText",
                 "[PortConfig]\r\nport=2\r\n[BaudRateConfig]\r\nBaudRate=115200\r\n", 1, "COM2", 2, nullptr},
        LoadCase{"Rate38400", "[PortConfig]\r\nport=30\r\n[BaudRateConfig]\r\nBaudRate=38400\r\n", 29,
                 "COM30", 4, nullptr},
        LoadCase{"PortZeroIgnoresTheRate", "[PortConfig]\r\nport=0\r\n[BaudRateConfig]\r\nBaudRate=38400\r\n",
                 0, "COM1", 2, nullptr},
        LoadCase{"NegativePort", "[PortConfig]\r\nport=-4\r\n[BaudRateConfig]\r\nBaudRate=2400\r\n", 0,
                 "COM1", 2, nullptr},
        LoadCase{"PortWithoutDigits", "[PortConfig]\r\nport=COM5\r\n", 0, "COM1", 2, nullptr},
        LoadCase{"LeadingBlanksAndTrailingText",
                 "[PortConfig]\r\nport=   7abc\r\n[BaudRateConfig]\r\nBaudRate=4800\r\n", 6, "COM7", 1,
                 nullptr},
        LoadCase{"Port31SelectsNothing", "[PortConfig]\r\nport=31\r\n[BaudRateConfig]\r\nBaudRate=19200\r\n",
                 -1, "", 3, nullptr},
        LoadCase{"NamesIgnoreCaseAndUnixLineEnds", "[portconfig]\nPORT=5\n[BAUDRATECONFIG]\nbaudrate=4800\n",
                 4, "COM5", 1, nullptr},
        LoadCase{"EmptyRateIsWrittenInPlace",
                 "[PortConfig]\r\nport=4\r\n[BaudRateConfig]\r\nBaudRate=\r\n[Other]\r\nx=1\r\n", 3, "COM4",
                 2, "[PortConfig]\r\nport=4\r\n[BaudRateConfig]\r\nBaudRate=9600\r\n[Other]\r\nx=1\r\n"}),
    [](const ::testing::TestParamInfo<LoadCase> &p) { return p.param.name; });

} // namespace
} // namespace vexlor::app::test
