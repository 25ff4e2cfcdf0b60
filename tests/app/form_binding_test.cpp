// The main window's binding tables: every text field of the drive's table has one row, in the table's
// order, naming an edit box of template 102, and each of the fourteen boxes is bound once; every
// work-mode setting has its row, a trigger level on a radio pair, an option on a check box.
#include "app/main_dialog_form.h"
#include "app/main_dialog_template.h"
#include "drive/parameter_fields.h"

#include <gtest/gtest.h>

#include <set>

namespace vexlor::app::test {
namespace {

bool IsOfKind(int id, ui::ControlKind kind) {
    for (const ui::ControlTemplate &c : MainDialogTemplate().controls)
        if (c.id == id)
            return c.kind == kind;
    return false;
}

bool IsEditBoxOfTemplate(int id) {
    return IsOfKind(id, ui::ControlKind::EditBox);
}

TEST(FormBinding, EveryTextFieldHasOneRowOnAnEditBox) {
    std::set<int> ids;
    const FieldBinding *row = kFieldBindings;
    for (const ParameterField &f : kParameterFields) {
        if (f.kind != FieldKind::kText)
            continue;
        ASSERT_LT(row, kFieldBindings + kFieldBindingCount) << f.label;
        EXPECT_EQ(row->field, f.id) << f.label;
        EXPECT_TRUE(IsEditBoxOfTemplate(row->controlId)) << f.label << " " << row->controlId;
        ids.insert(row->controlId);
        ++row;
    }
    EXPECT_EQ(row, kFieldBindings + kFieldBindingCount);
    for (const CommandBinding &b : kCommandBindings) {
        EXPECT_TRUE(IsEditBoxOfTemplate(b.controlId)) << b.controlId;
        ids.insert(b.controlId);
    }
    EXPECT_EQ(ids.size(), 14u);
}

TEST(FormBinding, TriggerLevelsSitOnRadioPairsAndOptionsOnCheckBoxes) {
    ASSERT_EQ(std::size(kWorkModeBindings), std::size(kWorkModeBits));
    for (std::size_t i = 0; i < std::size(kWorkModeBits); ++i) {
        const WorkModeBit &bit = kWorkModeBits[i];
        const WorkModeBinding &b = kWorkModeBindings[i];
        EXPECT_EQ(b.state, bit.state) << bit.label;
        if (bit.triggerLevel) {
            EXPECT_TRUE(IsOfKind(b.controlId, ui::ControlKind::RadioButton)) << bit.label;
            EXPECT_TRUE(IsOfKind(b.highControlId, ui::ControlKind::RadioButton)) << bit.label;
        } else {
            EXPECT_TRUE(IsOfKind(b.controlId, ui::ControlKind::CheckBox)) << bit.label;
            EXPECT_EQ(b.highControlId, 0) << bit.label;
        }
    }
}

} // namespace
} // namespace vexlor::app::test
