#pragma once

#include "core/chart/ChartData.h"

#include <optional>
#include <vector>

// The rules of the bar chart that do not depend on how it is painted: a value axis of round
// ticks, thinned bar labels, the other period's bars and the texts a bar's tooltip shows.
namespace TrendChart {

// A value axis from 0 that holds max in a few round steps (1, 2 or 5 times a power of ten).
struct ValueAxis
{
    double max = 1;
    int tickCount = 2;
    int decimals = 0;
};
ValueAxis valueAxisFor(double maxValue);

// Every how many bars a label is shown so that labels of labelWidth pixels fit into width.
int labelStride(int bars, double width, double labelWidth);

// Another period's bars, drawn beside the chart's as a second, lighter series: bar i beside
// bar i, none where the other period has no bar there.
struct OtherPeriod
{
    QString caption; // for the legend and the tooltips: "Previous period, 25/02/07 – 03/03/07"
    std::vector<std::optional<ChartBar>> bars;

    bool isEmpty() const { return bars.empty(); }
};

// The highest value of the chart's bars and the other period's, which the value axis holds.
double highestValue(const ChartData& data, const OtherPeriod& other = {});

// The legend's text for the chart's own bars beside another period: the days they cover.
QString shownDaysText(const ChartData& data);

// The texts a bar's tooltip shows, with the other period's bar beside it when there is one.
QString toolTipText(const ChartData& data, int bar, const OtherPeriod& other = {});

} // namespace TrendChart
