#include "core/stats/ComparedStatistics.h"

#include "core/stats/GridFigures.h"
#include "core/stats/GridLayout.h"
#include "core/stats/NodeStatistics.h"
#include "core/stats/StatGrid.h"

Result<GridComparison> showComparedStatistics(StatGrid& grid, SQLite::Database& db,
                                              const NodeFilter& node, const QDate& start,
                                              const QDate& end, const QDate& otherStart,
                                              const QDate& otherEnd, bool colorGrid)
{
    grid.setText(0, 0, node.levelCaption());
    const auto current = queryGroupTotals(db, node, start, end);
    if (!current)
        return Result<GridComparison>::failure(current.error());
    const auto other = queryGroupTotals(db, node, otherStart, otherEnd);
    if (!other)
        return Result<GridComparison>::failure(other.error());
    const GridComparison::Aligned both = GridComparison::align(current.value(), other.value());
    GridFigures::fillGrid(grid, both.current, colorGrid);
    StatGrid otherGrid;
    GridLayout::initGrid(otherGrid, false);
    GridFigures::fillGrid(otherGrid, both.other, false);
    if (both.current.empty())
        return Result<GridComparison>::success(GridComparison());
    return Result<GridComparison>::success(GridComparison(grid, otherGrid));
}
