#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// One entry of the metric list: how a bar's value comes from the lines of its days.
// value = scale * sum(numerator) / sum(denominator), or scale * sum(numerator) for a plain
// sum; 0 where the denominator is 0. Rates and prices come from totals, never from sums of
// per-line rates.
struct ChartMetric
{
    const char* name;
    const char* numerator;   // SQL expression over one line of tblGoogleDays
    const char* denominator; // nullptr for a plain sum
    const char* condition;   // extra line condition, or nullptr
    double scale;
    bool perCampaignDay; // the numerator's largest value per campaign and day, then summed
};

inline constexpr int kChartMetricCount = 12;

// The metrics in the list's order ("Average Cost Per Click" ... "Transactions").
const ChartMetric& chartMetric(int index);
QStringList chartMetricNames();
// The index of a metric by its name, ignoring case; "-" may stand for a blank.
std::optional<int> chartMetricIndex(const QString& name);
