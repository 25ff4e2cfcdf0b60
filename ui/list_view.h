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
// removedAtTop is how many of the rows shown before have gone from the top since (a ring that dropped
// its oldest rows): the selection and the rows in view stay on the same rows. A row count below the
// one shown, less the removed ones, starts the list anew (cleared).
void ListSetRowCount(Dialog &dialog, int listId, int rowCount, bool followEnd, int removedAtTop = 0);

// The selected rows, in ascending order; selects exactly the given rows.
std::vector<int> ListSelectedRows(const Dialog &dialog, int listId);
void ListSelectRows(Dialog &dialog, int listId, const std::vector<int> &rows);
// The selected rows as text, as Ctrl+C in the list copies them: the texts shown, cells joined by tabs,
// each row ended by a line end.
std::string ListSelectionText(const Dialog &dialog, int listId);

int ListGetRowCount(const Dialog &dialog, int listId);
int ListGetColumnCount(const Dialog &dialog, int listId);
std::string ListGetColumnCaption(const Dialog &dialog, int listId, int column);
// The texts as the program gave them (the control shows them through ui::ShownText), for tests.
std::string ListGetCellText(const Dialog &dialog, int listId, int row, int column);
// Whether the last row is in view.
bool ListShowsLastRow(const Dialog &dialog, int listId);

} // namespace vexlor::ui
