#pragma once
// The widget of a list-view control: a QTableView over a model that asks the dialog's row source.

#include "ui/list_view.h"

#include <QAbstractTableModel>
#include <QTableView>

namespace vexlor::ui {
class Dialog;
}

namespace vexlor::ui::qt {

struct BaseUnits;

class RowSourceModel : public QAbstractTableModel {
  public:
    using QAbstractTableModel::QAbstractTableModel;
    void Reset(std::vector<std::string> captions, ListRows rows);
    // Rows removed at the top, then the count: the views keep their selection on the same rows.
    void SetRowCount(int rows, int removedAtTop);
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    std::vector<std::string> captions;
    ListRows rows;
    int rowCount_ = 0;
};

class ListWidget : public QTableView {
  public:
    explicit ListWidget(QWidget *parent);
    RowSourceModel model;
    Dialog *dialog = nullptr; // the list's dialog and ID, once it has columns
    int listId = 0;

  protected:
    // Ctrl+C copies the selected rows whole (ListSelectionText), not the current cell.
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace vexlor::ui::qt
