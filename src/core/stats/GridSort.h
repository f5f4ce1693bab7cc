#pragma once

#include <QString>

class StatGrid;

// The grid sorted by one column, as a header click asks for it.
namespace GridSort {

// The order of two group names as the tree and the statistics query give them: letter case
// ignored, then the exact text.
int compareNames(const QString& a, const QString& b);

// Below 0, 0 or above 0 as row a's cell of column comes before, with or after row b's: the
// names of column 0 case-blind in the tree's order, every other column by the value of its
// text ("10" after "9", "-.5%" before "0%").
int compareCells(const StatGrid& grid, int column, int a, int b);

// Sorts the data rows by column; the blank row and the summary row stay last. Rows with equal
// cells keep their order, so a second sort refines the first.
void sortRows(StatGrid& grid, int column, Qt::SortOrder order);

} // namespace GridSort
