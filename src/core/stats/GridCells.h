#pragma once

#include <QList>
#include <QStringList>

class GridComparison;
class StatGrid;

// The grid as a table of texts for other programs and the command line.
namespace GridCells {

// The columns the window shows (the hidden counts left out), in order.
QList<int> visibleColumns(const StatGrid& grid);

// The data rows and the summary row, without the blank row between them.
QList<int> figureRows(const StatGrid& grid);

// The header row's texts, then one list per row of rows, in the columns cols. With a
// comparison, each figure column X is followed by "X (other)" and "X change"; a row the
// comparison does not know (the blank row) leaves them empty.
QList<QStringList> table(const StatGrid& grid, const QList<int>& rows, const QList<int>& cols,
                         const GridComparison* comparison = nullptr);

} // namespace GridCells
