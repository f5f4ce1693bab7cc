#pragma once

#include <QList>

class QTableView;

// The rows and the shown columns of a view's selection, each once and in the view's order:
// what a copy of the selection takes. Both empty when nothing is selected.
struct SelectedBlock
{
    QList<int> rows;
    QList<int> cols;

    static SelectedBlock of(const QTableView& view);
};
