#pragma once

#include "core/chart/ChartData.h"

#include <QImage>
#include <QSize>

#include <memory>
#include <optional>
#include <vector>

class QChart;
class QChartView;

// Our one seam over Qt Charts: a bar chart of ChartData with a value axis of round ticks,
// thinned bar labels, the metric as title and a tooltip per bar.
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

// Another period's bars, drawn behind the chart's as a second, lighter series: bar i beside
// bar i, none where the other period has no bar there.
struct OtherPeriod
{
    QString caption; // for the legend and the tooltips: "Previous period, 25/02/07 – 03/03/07"
    std::vector<std::optional<ChartBar>> bars;

    bool isEmpty() const { return bars.empty(); }
};

// A new chart of data (the caller owns it), with the other period's bars when given.
QChart* buildChart(const ChartData& data, const OtherPeriod& other = {});
// Replaces the chart the view shows (the old one is deleted).
void show(QChartView* view, const ChartData& data, const OtherPeriod& other = {});
// A chart view of data at the given size, without any window.
std::unique_ptr<QChartView> createView(const ChartData& data, QSize size);
QImage render(const ChartData& data, QSize size);

// The texts a bar's tooltip shows, with the other period's bar beside it when there is one.
QString toolTipText(const ChartData& data, int bar, const OtherPeriod& other = {});

} // namespace TrendChart
