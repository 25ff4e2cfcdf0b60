#pragma once
// A list-view control (ControlKind::ListView): a table of text rows under column captions, filled on
// demand. The dialog keeps the rows; the control asks for the texts of the rows it shows, so ten
// thousand rows cost only the row count. Operations on another ID, or before the window exists, do
// nothing and give 0 / empty texts.

#include "ui/canvas.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vexlor::ui {

class Dialog;

struct ListColumn {
    std::string caption;
    int width; // dialog units
};

struct ListRows {
    std::function<std::string(int row, int column)> text;
    std::function<std::optional<Colour>(int row)> textColour; // optional; nothing: the normal colour
};

// Sets the columns (replacing any) and the source of the cell texts; the list starts with no rows.
void ListSetColumns(Dialog &dialog, int listId, const std::vector<ListColumn> &columns, ListRows rows);

// Sets how many rows the source has and shows them again. With followEnd the last row is scrolled into
// view when the last row was in view before (so a list that is read further up stays where it is).
void ListSetRowCount(Dialog &dialog, int listId, int rowCount, bool followEnd);

int ListGetRowCount(const Dialog &dialog, int listId);
int ListGetColumnCount(const Dialog &dialog, int listId);
std::string ListGetColumnCaption(const Dialog &dialog, int listId, int column);
// The texts as the program gave them (the control shows them through ui::ShownText), for tests.
std::string ListGetCellText(const Dialog &dialog, int listId, int row, int column);
// Whether the last row is in view.
bool ListShowsLastRow(const Dialog &dialog, int listId);

} // namespace vexlor::ui
