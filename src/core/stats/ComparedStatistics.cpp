/*
 * Reads a node's group totals for two periods, aligns them so that both hold the same groups, and
 * builds the table and its comparison from the pair. showComparedStatistics puts that result into
 * a grid given by the caller.
 */
#include "core/stats/ComparedStatistics.h"

#include "core/stats/NodeStatistics.h"
#include "core/stats/StatGrid.h"

Result<ComparedTable> compareStatistics(SQLite::Database& db, const NodeFilter& node,
                                        const DateSpan& days, const DateSpan& other)
{
    const auto current = queryGroupTotals(db, node, days.first, days.last);
    if (!current)
        return Result<ComparedTable>::failure(current.error());
    const auto otherTotals = queryGroupTotals(db, node, other.first, other.last);
    if (!otherTotals)
        return Result<ComparedTable>::failure(otherTotals.error());
    // Every group of either period, with zeros where a period has none, so rows add up.
    GridComparison::Aligned both = GridComparison::align(current.value(), otherTotals.value());
    // Taken before the next line moves both.current away. Aligned rows cover either period, so
    // this one test tells whether there is any group at all.
    const bool compared = !both.current.empty();
    ComparedTable out{StatTable(node.levelCaption(), std::move(both.current)), {}};
    // Both sides are written as grids without colour, so their cells differ by the figures alone.
    if (compared)
        out.comparison =
            GridComparison(out.table.grid(false),
                           StatTable(node.levelCaption(), std::move(both.other)).grid(false));
    return Result<ComparedTable>::success(std::move(out));
}

Result<GridComparison> showComparedStatistics(StatGrid& grid, SQLite::Database& db,
                                              const NodeFilter& node, const QDate& start,
                                              const QDate& end, const QDate& otherStart,
                                              const QDate& otherEnd, bool colorGrid)
{
    // The caption is set before the query, so it names the new node even when a failure leaves the
    // old rows.
    grid.setText(0, 0, node.levelCaption());
    auto compared = compareStatistics(db, node, {start, end}, {otherStart, otherEnd});
    if (!compared)
        return Result<GridComparison>::failure(compared.error());
    grid = compared.value().table.grid(colorGrid);
    return Result<GridComparison>::success(std::move(compared.value().comparison));
}
