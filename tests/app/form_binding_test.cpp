// The main window binds its form by the IDs of the parameter table: every ID there names an edit box of
// template 102, and each of the fourteen boxes is bound once; the work-mode table names its radio
// buttons and check boxes.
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

TEST(FormBinding, TableIdsNameTheFourteenEditBoxes) {
    std::set<int> ids;
    for (const ParameterField &f : kParameterFields) {
        if (f.kind != FieldKind::kText)
            continue;
        EXPECT_TRUE(IsEditBoxOfTemplate(f.controlId)) << f.label << " " << f.controlId;
        ids.insert(f.controlId);
    }
    for (const CommandText &t : kCommandTexts) {
        EXPECT_TRUE(IsEditBoxOfTemplate(t.controlId)) << t.controlId;
        ids.insert(t.controlId);
    }
    EXPECT_EQ(ids.size(), 14u);
}

TEST(FormBinding, WorkModeBitsNameRadioPairsAndCheckBoxes) {
    for (const WorkModeBit &b : kWorkModeBits) {
        if (IsTriggerLevel(b)) {
            EXPECT_TRUE(IsOfKind(b.controlId, ui::ControlKind::RadioButton)) << b.label;
            EXPECT_TRUE(IsOfKind(b.highControlId, ui::ControlKind::RadioButton)) << b.label;
        } else {
            EXPECT_TRUE(IsOfKind(b.controlId, ui::ControlKind::CheckBox)) << b.label;
        }
    }
}

} // namespace
} // namespace vexlor::app::test
