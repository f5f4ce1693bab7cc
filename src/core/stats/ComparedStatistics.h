#pragma once

#include "core/db/Result.h"
#include "core/stats/DateSpan.h"
#include "core/stats/GridComparison.h"
#include "core/stats/NodeFilter.h"
#include "core/stats/StatTable.h"

#include <QDate>

namespace SQLite {
class Database;
}

class StatGrid;

// A node's table over a range with a comparison on: every group of either period (zeros where
// the range has none), and its figures against the other period; empty figures without groups.
struct ComparedTable
{
    StatTable table;
    GridComparison comparison;
};
Result<ComparedTable> compareStatistics(SQLite::Database& db, const NodeFilter& node,
                                        const DateSpan& days, const DateSpan& other);

// What a node click shows with a comparison on: the grid of start..end holding every group of
// either period (zeros where the range has none), and its figures against otherStart..otherEnd.
// On an engine failure the grid keeps its rows and the text names the reason.
Result<GridComparison> showComparedStatistics(StatGrid& grid, SQLite::Database& db,
                                              const NodeFilter& node, const QDate& start,
                                              const QDate& end, const QDate& otherStart,
                                              const QDate& otherEnd, bool colorGrid);
