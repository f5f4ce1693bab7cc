/*
 * Orders the grid's data rows by one column. sortRows sorts a list of row numbers using
 * compareCells, and the grid itself is rearranged once at the end, so the cells being compared do
 * not move during the sort.
 */
#include "core/stats/GridSort.h"

#include "core/stats/NavTree.h"
#include "core/stats/NumberText.h"
#include "core/stats/StatGrid.h"

#include <QList>

#include <algorithm>

namespace GridSort {

int compareNames(const QString& a, const QString& b)
{
    const int c = nocaseCompare(a.toUtf8(), b.toUtf8());
    // Names that differ only in letter case still get a fixed order; 0 is left for identical
    // texts.
    return c != 0 ? c : a.compare(b);
}

int compareCells(const StatGrid& grid, int column, int a, int b)
{
    const QString x = grid.text(a, column);
    const QString y = grid.text(b, column);
    if (column == 0)
        return compareNames(x, y);
    const double u = NumberText::value(x);
    const double v = NumberText::value(y);
    return u < v ? -1 : u > v ? 1 : 0;
}

void sortRows(StatGrid& grid, int column, Qt::SortOrder order)
{
    if (column < 0 || column >= grid.cols())
        return;
    QList<int> rows;
    for (int r = 1; r < grid.rows() - 2; ++r)
        rows << r;
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        const int c = compareCells(grid, column, a, b);
        // Descending order tests c > 0 instead of reversing an ascending result, which would also
        // turn round rows with equal cells.
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    grid.reorderRows(1, rows);
}

} // namespace GridSort
