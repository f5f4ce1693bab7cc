#pragma once

#include <QList>
#include <QStringList>

class GridComparison;
class StatGrid;

// Columns shown after the grid's own (a keyword's Quality Scores): numbered on from
// StatGrid::kCols, one list of texts per grid row (the header first), each as long as the
// others; none when empty.
struct ExtraColumns
{
    QList<QStringList> rows;

    int count() const { return rows.isEmpty() ? 0 : int(rows.first().size()); }
    // The text of column c (StatGrid::kCols and above) in grid row r.
    QString text(int r, int c) const;
    // The same columns with the grid rows in a new order: row first + i takes row from[i].
    ExtraColumns reordered(int first, const QList<int>& from) const;
};

// The grid as a table of texts for other programs and the command line.
namespace GridCells {

// The columns the window shows (the hidden counts left out), then the extra columns, in order.
QList<int> visibleColumns(const StatGrid& grid, const ExtraColumns* extra = nullptr);

// The data rows and the summary row, without the blank row between them.
QList<int> figureRows(const StatGrid& grid);

// The header row's texts, then one list per row of rows, in the columns cols. With a
// comparison, each figure column X is followed by "X (other)" and "X change"; a row the
// comparison does not know (the blank row) leaves them empty.
QList<QStringList> table(const StatGrid& grid, const QList<int>& rows, const QList<int>& cols,
                         const GridComparison* comparison = nullptr,
                         const ExtraColumns* extra = nullptr);

} // namespace GridCells
