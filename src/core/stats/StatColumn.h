#pragma once

// The statistics grid's columns in their order; the last two hold counts the averages need
// and are never shown.
enum class StatColumn
{
    Group,
    Clicks,
    Impressions,
    Ctr,
    AvgCpc,
    Cost,
    Conversions,
    ConversionRate,
    CostPerConversion,
    AvgPosition,
    ConversionValue,
    Roi,
    Transactions,
    PositionCount,
    CpcCount
};

inline constexpr int kStatColumns = int(StatColumn::CpcCount) + 1;

constexpr int column(StatColumn c)
{
    return int(c);
}

// Whether a column is one the user sees: all but the two counts.
constexpr bool isShownColumn(int c)
{
    return c >= 0 && c < column(StatColumn::PositionCount);
}
