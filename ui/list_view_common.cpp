// The parts of the list-view control that need no window platform.
#include "ui/list_view.h"

#include "ui/shown_text.h"

namespace vexlor::ui {

std::string ListSelectionText(const Dialog &dialog, int listId) {
    std::string text;
    const int columns = ListGetColumnCount(dialog, listId);
    for (int row : ListSelectedRows(dialog, listId)) {
        for (int column = 0; column < columns; ++column) {
            if (column > 0)
                text += '\t';
            text += ShownText(ListGetCellText(dialog, listId, row, column));
        }
        text += '\n';
    }
    return text;
}

} // namespace vexlor::ui
