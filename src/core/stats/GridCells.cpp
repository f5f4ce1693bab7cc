#include "core/stats/GridCells.h"

#include "core/stats/FigureColumns.h"
#include "core/stats/GridComparison.h"
#include "core/stats/StatColumn.h"
#include "core/stats/StatGrid.h"

using namespace Qt::StringLiterals;

namespace GridCells {

QList<int> visibleColumns(const StatGrid& grid)
{
    QList<int> cols;
    for (int c = 0; c < grid.cols(); ++c) {
        if (isShownColumn(c))
            cols << c;
    }
    return cols;
}

QList<int> figureRows(const StatGrid& grid)
{
    QList<int> rows;
    for (int r = 1; r < grid.rows() - 2; ++r)
        rows << r;
    if (grid.rows() >= 2)
        rows << grid.rows() - 1;
    return rows;
}

QList<QStringList> table(const StatGrid& grid, const QList<int>& rows, const QList<int>& cols,
                         const GridComparison* comparison)
{
    const auto compared = [&](int c) { return comparison && figureColumn(c); };
    QStringList header;
    for (int c : cols) {
        const QString caption = grid.text(0, c);
        header << caption;
        if (compared(c))
            header << caption + u" (other)"_s << caption + u" change"_s;
    }
    QList<QStringList> out{header};
    for (int r : rows) {
        const ComparedRow* figures = comparison ? comparison->rowOf(grid, r) : nullptr;
        QStringList cells;
        for (int c : cols) {
            cells << grid.text(r, c);
            if (!compared(c))
                continue;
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
