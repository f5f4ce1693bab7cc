/*
 * Pairs the bars of a chart with those of its comparison period by position, not by date.
 */
#include "core/chart/ChartOverlay.h"

#include "core/chart/ChartPoints.h"

std::vector<std::optional<ChartBar>> overlayBars(const ChartData& chart, const ChartData& other)
{
    std::vector<std::optional<ChartBar>> out(chart.bars.size());
    // With 5 bars against 3, the last two slots stay empty; with 3 against 5, the surplus bars are
    // dropped.
    for (size_t i = 0; i < out.size() && i < other.bars.size(); ++i)
        out[i] = other.bars[i];
    return out;
}

Result<std::vector<std::optional<ChartBar>>>
comparedBars(SQLite::Database& db, const NodeFilter& node, const DateSpan& shown,
             Comparison comparison, ChartGrouping grouping, int metric, const ChartData& chart)
{
    using Bars = std::vector<std::optional<ChartBar>>;
    const auto period = comparisonPeriod(shown, comparison);
    // Having no other period is not an error: the result keeps the chart's length with empty
    // slots.
    if (!period)
        return Result<Bars>::success(Bars(chart.bars.size()));
    const auto other = chartPoints(db, node, period->first, period->last, grouping, metric);
    if (!other)
        return Result<Bars>::failure(other.error());
    return Result<Bars>::success(overlayBars(chart, other.value()));
}
