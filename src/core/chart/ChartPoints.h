#pragma once

#include "core/chart/ChartData.h"
#include "core/chart/ChartPeriods.h"
#include "core/db/Result.h"
#include "core/stats/DateSpan.h"
#include "core/stats/NodeFilter.h"

#include <QDate>

#include <optional>

namespace SQLite {
class Database;
}

// x rounded to two decimals, halves to the even neighbour (2.675 -> 2.68, 0.125 -> 0.12).
double roundHalfEven2(double x);

// The first and last GoogleDate of the whole table (no node filter); nullopt when it is empty.
Result<std::optional<DateSpan>> tableDateSpan(SQLite::Database& db);

// The range "All" charts: the table's first and last dates, or shown when the table is empty.
Result<DateSpan> allRange(SQLite::Database& db, const DateSpan& shown);

// The chart of one metric of a node over start..end: its bars (chartPeriods) with their
// values, from the day sums kept by the import while they match the lines (down to a network
// side), else from one pass over the lines.
Result<ChartData> chartPoints(SQLite::Database& db, const NodeFilter& node, QDate start, QDate end,
                              ChartGrouping grouping, int metric,
                              const QLocale& locale = QLocale());

// The same, always summing the lines themselves.
Result<ChartData> chartPointsFromLines(SQLite::Database& db, const NodeFilter& node, QDate start,
                                       QDate end, ChartGrouping grouping, int metric,
                                       const QLocale& locale = QLocale());
