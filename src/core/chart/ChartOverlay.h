#pragma once

#include "core/chart/ChartData.h"
#include "core/chart/ChartPeriods.h"
#include "core/chart/ComparisonPeriod.h"
#include "core/db/Result.h"

#include <optional>
#include <vector>

namespace SQLite {
class Database;
}
struct NodeFilter;

// The other period's bars beside the chart's, for a second, lighter series: bar i of the other
// chart beside bar i, whatever its dates; none where the other period has fewer bars.
std::vector<std::optional<ChartBar>> overlayBars(const ChartData& chart, const ChartData& other);

// The chart of the other period of shown (the pickers' days), in the same metric and grouping,
// lined up with chart.
Result<std::vector<std::optional<ChartBar>>>
comparedBars(SQLite::Database& db, const NodeFilter& node, const DateSpan& shown,
             Comparison comparison, ChartGrouping grouping, int metric, const ChartData& chart);
