/*
 * Reduces a table view's selected cells to sorted lists of distinct row and column numbers,
 * leaving out cells in hidden columns.
 */
#include "gui/browser/SelectedBlock.h"

#include <QItemSelectionModel>
#include <QTableView>

#include <set>

SelectedBlock SelectedBlock::of(const QTableView& view)
{
    const QModelIndexList selected =
        view.selectionModel() ? view.selectionModel()->selectedIndexes() : QModelIndexList();
    // A set drops the repeats and keeps its numbers ascending.
    std::set<int> rows, cols;
    for (const QModelIndex& i : selected) {
        if (!view.isColumnHidden(i.column())) {
            rows.insert(i.row());
            cols.insert(i.column());
        }
    }
    return {QList<int>(rows.begin(), rows.end()), QList<int>(cols.begin(), cols.end())};
}
