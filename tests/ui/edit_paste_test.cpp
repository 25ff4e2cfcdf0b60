// Text pasted into an edit box, through the clipboard on the real widgets: both layers take it as the
// platform's single-line edit does, up to the first line feed and without a CR right before it, while a
// text the program sets stays as given. The same table runs on the native layer under Wine.
#include "tests/ui/layer_test_dialog.h"
#include "ui/test_input.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace vexlor::ui::test {
namespace {

struct PasteCase {
    const char *name;
    const char *pasted;
    const char *shown; // the edit's text afterwards (it held "7", all selected)
};

class EditPasteTest : public ::testing::TestWithParam<std::tuple<PasteCase, PasteBy>> {
  protected:
    void SetUp() override { ASSERT_TRUE(dialog.Create()); }
    void TearDown() override { dialog.DestroyWindow(); }
    LayerTestDialog dialog;
};

TEST_P(EditPasteTest, TakesTheTextUpToTheFirstLineFeed) {
    const auto &[paste, by] = GetParam();
    dialog.SetDlgItemText(kEditA, "7");
    Paste(dialog, kEditA, paste.pasted, by);
    EXPECT_EQ(dialog.GetDlgItemText(kEditA), paste.shown);
}

const PasteCase kPastes[] = {
    {"CrLfAtTheEnd", "5\r\n", "5"},         {"LfAtTheEnd", "5\n", "5"},
    {"SecondLineDropped", "5\n6", "5"},     {"SpreadsheetRows", "1.5\r\n2.5\r\n", "1.5"},
    {"LineEndFirst", "\r\n5", ""},          {"LoneCrStays", "5\r", "5\r"},
    {"OnlyOneCrDropped", "5\r\r\n", "5\r"}, {"BlanksAndOtherControlsStay", " 5\t\v", " 5\t\v"},
    {"WideText", "电流 50\r\n", "电流 50"},
};

INSTANTIATE_TEST_SUITE_P(Clipboard, EditPasteTest,
                         ::testing::Combine(::testing::ValuesIn(kPastes),
                                            ::testing::Values(PasteBy::Key, PasteBy::Menu)),
                         [](const ::testing::TestParamInfo<std::tuple<PasteCase, PasteBy>> &param) {
                             return std::string(std::get<0>(param.param).name) +
                                    (std::get<1>(param.param) == PasteBy::Key ? "ByKey" : "ByMenu");
                         });

// The cut is the paste's alone: a text the program sets keeps its line ends.
TEST(EditTextTest, SetByTheProgramStaysAsGiven) {
    LayerTestDialog dialog;
    ASSERT_TRUE(dialog.Create());
    dialog.SetDlgItemText(kEditA, "5\r\n");
    EXPECT_EQ(dialog.GetDlgItemText(kEditA), "5\r\n");
    dialog.SetDlgItemText(kEditA, "\n5\r");
    EXPECT_EQ(dialog.GetDlgItemText(kEditA), "\n5\r");
    dialog.DestroyWindow();
}

} // namespace
} // namespace vexlor::ui::test
