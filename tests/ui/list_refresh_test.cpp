// A list view shows its rows again when told their count, also when the count stays: the drives window
// changes a row's result text and keeps the number of rows. Checked on what the window really shows
// (the offscreen platform's backing store) against a fresh rendering of the same list.
#include "ui/dialog.h"
#include "ui/list_view.h"

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QTableView>
#include <QWidget>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace vexlor::ui::test {
namespace {

constexpr int kList = 200;

const DialogTemplate &ListTemplate() {
    static const DialogTemplate t{901,
                                  "列表 list",
                                  200,
                                  100,
                                  "Trebuchet MS",
                                  9,
                                  frame::kCaption | frame::kSystemMenu,
                                  {{kList, ControlKind::ListView, "", 5, 5, 190, 90, style::kTabStop}}};
    return t;
}

class ListDialog : public Dialog {
  public:
    ListDialog() : Dialog(ListTemplate()) {}
    bool OnInitDialog() override {
        ListSetColumns(
            *this, kList, {{"地址", 40}, {"结果", 120}},
            ListRows{[this](int row, int column) {
                         const std::size_t r = static_cast<std::size_t>(row);
                         return column == 0 ? std::to_string(row + 1) : r < results.size() ? results[r] : "";
                     },
                     {}});
        return Dialog::OnInitDialog();
    }
    std::vector<std::string> results;
};

QTableView *TableOf() {
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *table = top->findChild<QTableView *>(); table && top->isVisible())
            return table;
    return nullptr;
}

void Settle() {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// The list's pixels as the window shows them now, and as a fresh paint of its current rows.
QImage Shown(QTableView &table) {
    QWidget *window = table.window();
    const QPoint at = table.mapTo(window, QPoint(0, 0));
    const QImage whole = window->screen()->grabWindow(window->winId()).toImage();
    return whole.copy(QRect(at * whole.devicePixelRatio(), table.size() * whole.devicePixelRatio()))
        .convertToFormat(QImage::Format_RGB32);
}
QImage Fresh(QTableView &table) {
    return table.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

struct RefreshCase {
    const char *name;
    std::vector<std::string> before;
    std::vector<std::string> after;
    int removedAtTop;
};
void PrintTo(const RefreshCase &c, std::ostream *os) {
    *os << c.name;
}

class ListRefreshTest : public ::testing::TestWithParam<RefreshCase> {};

TEST_P(ListRefreshTest, TheWindowShowsTheRowsAsTheyAreNow) {
    const RefreshCase &c = GetParam();
    ListDialog dialog;
    dialog.results = c.before;
    ASSERT_TRUE(dialog.Create());
    ListSetRowCount(dialog, kList, static_cast<int>(c.before.size()), false);
    Settle();
    QTableView *table = TableOf();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(Shown(*table), Fresh(*table)); // the comparison itself holds on a list at rest

    dialog.results = c.after;
    ListSetRowCount(dialog, kList, static_cast<int>(c.after.size()), false, c.removedAtTop);
    Settle();
    EXPECT_EQ(ListGetCellText(dialog, kList, 0, 1), c.after.front());
    EXPECT_TRUE(Shown(*table) == Fresh(*table)) << "the window still shows rows it was told had changed";
    dialog.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ListRefreshTest,
    ::testing::Values(
        RefreshCase{"SameCountNewText", {"", "", "", ""}, {"已保存", "", "第 3 步失败", ""}, 0},
        RefreshCase{"SameCountTextReplaced", {"地址 2 上已有设备回答", "x"}, {"已改为地址 9", "x"}, 0},
        RefreshCase{"MoreRowsAndAnOldOneChanged", {"等待", "等待"}, {"步骤 4/12", "等待", "新"}, 0},
        RefreshCase{"RowsGoneAtTopAndTheRestChanged", {"a", "b", "c"}, {"B 改", "c"}, 1}),
    [](const ::testing::TestParamInfo<RefreshCase> &p) { return std::string(p.param.name); });

} // namespace
} // namespace vexlor::ui::test
