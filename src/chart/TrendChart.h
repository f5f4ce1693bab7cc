#pragma once

#include "chart/ChartData.h"

#include <QImage>
#include <QSize>

#include <memory>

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

// A new chart of data (the caller owns it).
QChart* buildChart(const ChartData& data);
// Replaces the chart the view shows (the old one is deleted).
void show(QChartView* view, const ChartData& data);
// A chart view of data at the given size, without any window.
std::unique_ptr<QChartView> createView(const ChartData& data, QSize size);
QImage render(const ChartData& data, QSize size);

// The texts a bar's tooltip shows.
QString toolTipText(const ChartData& data, int bar);

} // namespace TrendChart
