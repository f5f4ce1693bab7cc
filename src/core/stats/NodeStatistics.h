#pragma once

#include "core/db/Result.h"
#include "core/stats/GroupTotals.h"
#include "core/stats/NodeFilter.h"

#include <QDate>

#include <vector>

namespace SQLite {
class Database;
}

// The totals of a node's lines from start to end (whole days, both included), one entry per
// value of the node's group column. Values are told apart by their text after trimming,
// ignoring letter case as the tree does; the entries follow the engine's case-blind order.
// Read from the sums kept by the import while they match the lines, else from the lines; the
// lines of reports without days that the range counts (PeriodCounting) are added.
Result<std::vector<GroupTotals>> queryGroupTotals(SQLite::Database& db, const NodeFilter& node,
                                                  const QDate& start, const QDate& end);

// The day lines' totals, always summing the lines themselves.
Result<std::vector<GroupTotals>> lineGroupTotals(SQLite::Database& db, const NodeFilter& node,
                                                 const QDate& start, const QDate& end);

class StatGrid;

// What a node click shows in the grid: the level caption, then the node's groups over the
// range with their figures, or the empty layout when the range holds no line of the node.
// On an engine failure the grid keeps its rows and the text names the reason.
Status showNodeStatistics(StatGrid& grid, SQLite::Database& db, const NodeFilter& node,
                          const QDate& start, const QDate& end, bool colorGrid);
