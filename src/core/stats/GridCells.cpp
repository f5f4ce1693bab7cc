/*
 * Turns a statistics grid into plain rows of text, with comparison figures and extra columns woven
 * in on request. Callers pick column numbers with visibleColumns and row numbers with figureRows,
 * then hand both lists to table, which looks up each cell. Column numbers from grid.cols() upward
 * address the extra columns, so one numbering covers both sources.
 */
#include "core/stats/GridCells.h"

#include "core/stats/FigureColumns.h"
#include "core/stats/GridComparison.h"
#include "core/stats/StatColumn.h"
#include "core/stats/StatGrid.h"

using namespace Qt::StringLiterals;

QString ExtraColumns::text(int r, int c) const
{
    const int i = c - StatGrid::kCols;
    if (r < 0 || r >= rows.size() || i < 0 || i >= rows[r].size())
        return {};
    return rows[r][i];
}

ExtraColumns ExtraColumns::reordered(int first, const QList<int>& from) const
{
    // Starts from a copy and reads only the untouched original, so a row can be overwritten before
    // its old texts are needed elsewhere. With first 1 and from {3, 1, 2}, row 1 takes old row 3,
    // row 2 old row 1 and row 3 old row 2; rows outside that span keep their texts.
    ExtraColumns out = *this;
    for (int i = 0; i < from.size(); ++i) {
        if (first + i < rows.size() && from[i] >= 0 && from[i] < rows.size())
            out.rows[first + i] = rows[from[i]];
    }
    return out;
}

namespace GridCells {

QList<int> visibleColumns(const StatGrid& grid, const ExtraColumns* extra)
{
    QList<int> cols;
    for (int c = 0; c < grid.cols(); ++c) {
        if (isShownColumn(c))
            cols << c;
    }
    for (int i = 0; extra && i < extra->count(); ++i)
        cols << grid.cols() + i;
    return cols;
}

QList<int> figureRows(const StatGrid& grid)
{
    QList<int> rows;
    // Stops before the blank row and the summary: a grid of 6 rows yields 1, 2, 3 and then 5.
    for (int r = 1; r < grid.rows() - 2; ++r)
        rows << r;
    if (grid.rows() >= 2)
        rows << grid.rows() - 1;
    return rows;
}

QList<QStringList> table(const StatGrid& grid, const QList<int>& rows, const QList<int>& cols,
                         const GridComparison* comparison, const ExtraColumns* extra)
{
    const auto compared = [&](int c) { return comparison && figureColumn(c); };
    const auto text = [&](int r, int c) {
        if (c < grid.cols())
            return grid.text(r, c);
        return extra ? extra->text(r, c) : QString();
    };
    QStringList header;
    for (int c : cols) {
        const QString caption = text(0, c);
        header << caption;
        if (compared(c))
            header << caption + u" (other)"_s << caption + u" change"_s;
    }
    QList<QStringList> out{header};
    for (int r : rows) {
        const ComparedRow* figures = comparison ? comparison->rowOf(grid, r) : nullptr;
        QStringList cells;
        for (int c : cols) {
            cells << text(r, c);
            if (!compared(c))
                continue;
            // Both branches add two cells, so each line stays as wide as the header.
            if (figures)
                cells << (*figures)[size_t(c)].other << (*figures)[size_t(c)].change;
            else
                cells << QString() << QString();
        }
        out << cells;
    }
    return out;
}

} // namespace GridCells
