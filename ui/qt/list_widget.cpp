/*
 * Shows a dialog's list as a table that stores no cells: the model keeps captions and a row count,
 * and asks the dialog's callbacks for a text or colour whenever a view needs one. ListSetColumns
 * comes first, as it installs the callbacks and sets the count to zero; ListSetRowCount then
 * announces rows as they come and go. The other functions find the widget by control ID and do
 * nothing, or return an empty result, when that ID has no list.
 */
#include "ui/qt/list_widget.h"

#include "ui/dialog.h"
#include "ui/qt/dialog_impl.h"
#include "ui/qt/text.h"
#include "ui/shown_text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelection>
#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>
#include <utility>

namespace vexlor::ui {
namespace qt {

// The count drops to zero together with the change of source, so the new callbacks are not asked
// about rows counted for the old one.
void RowSourceModel::Reset(std::vector<std::string> newCaptions, ListRows newRows) {
    beginResetModel();
    captions = std::move(newCaptions);
    rows = std::move(newRows);
    rowCount_ = 0;
    endResetModel();
}

// Turns a new total into the row removals and insertions that Qt's selection can follow. With 10
// rows, count 10 and removedAtTop 3, rows 0 to 2 go, 7 stay and move up, and rows 7 to 9 are
// inserted. The source must already answer by the new numbering, as views may ask during these
// signals.
void RowSourceModel::SetRowCount(int count, int removedAtTop) {
    count = std::max(count, 0);
    removedAtTop = std::clamp(removedAtTop, 0, rowCount_);
    // Fewer rows than the removal would leave, such as count 2 when 10 - 3 = 7 should stay, cannot
    // be told as a removal at the top. The reset makes the views drop their selection.
    if (count < rowCount_ - removedAtTop) { // cleared: nothing to keep
        beginResetModel();
        rowCount_ = count;
        endResetModel();
        return;
    }
    if (removedAtTop > 0) {
        beginRemoveRows(QModelIndex(), 0, removedAtTop - 1);
        rowCount_ -= removedAtTop;
        endRemoveRows();
    }
    const int kept = rowCount_;
    if (count > rowCount_) {
        beginInsertRows(QModelIndex(), rowCount_, count - 1);
        rowCount_ = count;
        endInsertRows();
    }
    // The rows that stay may have new texts (a result written into its row): the views paint them again.
    if (kept > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(kept - 1, columnCount() - 1));
}

// A table has no child rows, so a valid parent has none; the same holds for columns.
int RowSourceModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : rowCount_;
}

int RowSourceModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : static_cast<int>(captions.size());
}

// Nothing is cached: each repaint of a cell calls the source again, so its callbacks should be
// quick and able to answer for every row below rowCount_.
QVariant RowSourceModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= rowCount_)
        return {};
    if (role == Qt::DisplayRole && rows.text)
        return ToQt(ShownText(rows.text(index.row(), index.column())));
    if (role == Qt::ForegroundRole && rows.textColour) {
        // Without a colour for the row, the empty variant leaves the view's own text colour in
        // place.
        if (const std::optional<Colour> c = rows.textColour(index.row()))
            return QColor(c->r, c->g, c->b);
    }
    return {};
}

QVariant RowSourceModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < static_cast<int>(captions.size()))
        return ToQt(ShownText(captions[static_cast<std::size_t>(section)]));
    return {};
}

// The model is both a member and a QObject child of this widget. Members are destroyed before the
// QObject base deletes its children, and the model takes itself off that list as it goes, so it is
// not deleted twice.
ListWidget::ListWidget(QWidget *parent) : QTableView(parent), model(this) {
    setModel(&model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    // Every row one line high, so ten thousand rows need no measuring.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Measured once, from the font the widget has at construction.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void ListWidget::keyPressEvent(QKeyEvent *event) {
    // The key is taken even before the list has a dialog; the clipboard then stays as it was.
    if (event->matches(QKeySequence::Copy)) {
        if (dialog)
            QGuiApplication::clipboard()->setText(ToQt(ListSelectionText(*dialog, listId)));
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

} // namespace qt

namespace {

qt::ListWidget *ListOf(const Dialog &dialog, int id) {
    return dynamic_cast<qt::ListWidget *>(dialog.impl().Control(id));
}

// Also true when all rows fit or there are none: the bar's maximum then equals its value, so a
// list that follows its end starts doing so from the first row.
bool LastRowInView(const qt::ListWidget &list) {
    const QScrollBar *bar = list.verticalScrollBar();
    return bar->value() >= bar->maximum();
}

} // namespace

void ListSetColumns(Dialog &dialog, int listId, const std::vector<ListColumn> &columns, ListRows rows) {
    qt::ListWidget *list = ListOf(dialog, listId);
    if (!list)
        return;
    std::vector<std::string> captions;
    for (const ListColumn &c : columns)
        captions.push_back(c.caption);
    list->model.Reset(std::move(captions), std::move(rows));
    list->dialog = &dialog;
    list->listId = listId;
    const Dialog::Impl &impl = dialog.impl();
    // Column widths come in dialog units: 40 units at a base width of 7 pixels give 40 * 7 / 4 =
    // 70 pixels. The last column is stretched to the edge whatever its width.
    for (std::size_t i = 0; i < columns.size(); ++i)
        list->setColumnWidth(static_cast<int>(i),
                             qt::MapDialogRect(impl.units, 0, 0, columns[i].width, 1).width());
}

void ListSetRowCount(Dialog &dialog, int listId, int rowCount, bool followEnd, int removedAtTop) {
    qt::ListWidget *list = ListOf(dialog, listId);
    if (!list)
        return;
    // Both the follow test and the top row are read before the model changes, because new rows
    // raise the scroll bar's maximum and the old end would no longer count as the end.
    const bool follow = followEnd && LastRowInView(*list);
    const int top = list->rowAt(0); // the first row in view
    list->model.SetRowCount(rowCount, removedAtTop);
    // A reader who has scrolled up keeps the same row on top: with row 20 on top and 5 rows
    // removed, row 15 is scrolled there. If the top row itself was removed, row 0 takes its place.
    if (follow)
        list->scrollToBottom();
    else if (top >= 0)
        list->scrollTo(list->model.index(std::max(top - removedAtTop, 0), 0), QAbstractItemView::PositionAtTop);
}

std::vector<int> ListSelectedRows(const Dialog &dialog, int listId) {
    std::vector<int> rows;
    const qt::ListWidget *list = ListOf(dialog, listId);
    if (!list || !list->selectionModel())
        return rows;
    for (const QModelIndex &index : list->selectionModel()->selectedRows())
        rows.push_back(index.row());
    // Qt gives the selected rows in no promised order; callers get them ascending.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void ListSelectRows(Dialog &dialog, int listId, const std::vector<int> &rows) {
    qt::ListWidget *list = ListOf(dialog, listId);
    if (!list || !list->selectionModel())
        return;
    QItemSelection selection;
    // Row numbers outside the list are skipped, and the rest go to Qt as one selection, replacing
    // the old one in a single change. An empty vector clears the selection.
    for (int row : rows)
        if (row >= 0 && row < list->model.rowCount())
            selection.select(list->model.index(row, 0), list->model.index(row, list->model.columnCount() - 1));
    list->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

int ListGetRowCount(const Dialog &dialog, int listId) {
    const qt::ListWidget *list = ListOf(dialog, listId);
    return list ? list->model.rowCount() : 0;
}

int ListGetColumnCount(const Dialog &dialog, int listId) {
    const qt::ListWidget *list = ListOf(dialog, listId);
    return list ? list->model.columnCount() : 0;
}

std::string ListGetColumnCaption(const Dialog &dialog, int listId, int column) {
    const qt::ListWidget *list = ListOf(dialog, listId);
    if (!list || column < 0 || column >= list->model.columnCount())
        return {};
    return list->model.captions[static_cast<std::size_t>(column)];
}

std::string ListGetCellText(const Dialog &dialog, int listId, int row, int column) {
    const qt::ListWidget *list = ListOf(dialog, listId);
    if (!list)
        return {};
    if (row < 0 || row >= list->model.rowCount() || !list->model.rows.text)
        return {};
    // The source's own text, without the ShownText step that the painted cell goes through.
    return list->model.rows.text(row, column);
}

bool ListShowsLastRow(const Dialog &dialog, int listId) {
    const qt::ListWidget *list = ListOf(dialog, listId);
    return list && LastRowInView(*list);
}

} // namespace vexlor::ui
