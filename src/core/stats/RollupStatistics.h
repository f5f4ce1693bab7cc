#pragma once

#include "core/db/Result.h"
#include "core/stats/GroupTotals.h"
#include "core/stats/NodeFilter.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace SQLite {
class Database;
}

// A date range as the sums store it: the whole months inside it and the days at its two ends.
struct MonthSplit
{
    struct Days
    {
        QDate first;
        QDate last;
    };
    std::optional<std::pair<QString, QString>> months; // first and last "YYYY-MM", both included
    std::vector<Days> days;                            // at most two spans
};
MonthSplit splitByMonths(QDate start, QDate end);

// The filter of a node on the key columns of the sum tables ("campaign", "adgroup", ...):
// " AND campaign = ? ..." for the values NodeFilter::values() gives, in their order.
QString rollupConditions(const NodeFilter& node);

// The same figures as summing the node's lines from start to end, read from the sums kept
// by the import: month rows for the whole months, day rows (or the lines, below the ad
// group) for the days at the ends. The sums must be current (Rollups::current).
Result<std::vector<GroupTotals>> rollupGroupTotals(SQLite::Database& db, const NodeFilter& node,
                                                   QDate start, QDate end);
