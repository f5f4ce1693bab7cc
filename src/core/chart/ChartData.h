#pragma once

#include <QDate>
#include <QString>

#include <vector>

// The unit of one bar's periods; years only when months would give too many bars.
enum class ChartUnit
{
    Day,
    Week,
    Month,
    Year
};

// "days", "weeks", "months", "years".
QString chartUnitName(ChartUnit unit);

// One bar: its label, the days it covers (both included) and its value.
struct ChartBar
{
    QString label;
    QDate first;
    QDate last; // before first only for the one empty bar of a start after the end
    double value = 0;

    int dayCount() const { return first > last ? 0 : int(first.daysTo(last)) + 1; }
    bool operator==(const ChartBar&) const = default;
};

// A drawn chart as plain data: what the window shows, the report pictures and the CLI prints.
struct ChartData
{
    ChartUnit unit = ChartUnit::Day;
    int step = 1; // whole units per bar, 1 to 8
    QString metric;
    std::vector<ChartBar> bars;
};
