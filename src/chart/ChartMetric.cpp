/*
 * Describes each chart metric as SQL expressions with a scale and a flag for grouping by campaign
 * and day, and finds metrics by index or name. The index is the position in kMetrics, so
 * reordering the table changes what a given number means.
 */
#include "chart/ChartMetric.h"

#include <array>

namespace {

constexpr double kMoney = 1e-6; // money columns hold millionths of the currency unit

// A value is scale * numerator / denominator, or scale * numerator without a denominator: 5 clicks
// on 200 impressions give a rate of 100 * 5 / 200 = 2.5.
const std::array<ChartMetric, kChartMetricCount> kMetrics = {{
    {"Average Cost Per Click", "sum(cost)", "sum(Clicks)", nullptr, kMoney, false},
    // The report repeats the campaign's daily budget on each of its lines.
    {"Budget", "max(Budget)", nullptr, nullptr, kMoney, true},
    {"Click Through Rate", "sum(Clicks)", "sum(Impressions)", nullptr, 100.0, false},
    {"Clicks", "sum(Clicks)", nullptr, nullptr, 1.0, false},
    {"Conversions", "sum(conv)", nullptr, nullptr, 1.0, false},
    {"Cost Per Conversion", "sum(cost)", "sum(conv)", nullptr, kMoney, false},
    {"Costs", "sum(cost)", nullptr, nullptr, kMoney, false},
    {"Impressions", "sum(Impressions)", nullptr, nullptr, 1.0, false},
    // Kept in the unit the report stores it in.
    {"Max Content CPC", "sum(MaxContentCpc)", "count(*)", "MaxContentCpc > 0", 1.0, false},
    {"Max CPC", "sum(MaxCpc)", "count(*)", "MaxCpc > 0", kMoney, false},
    {"Position", "sum(Pos * Impressions)", "sum(Impressions)", "Pos <> 0", 1.0, false},
    {"Transactions", "sum(Transactions)", nullptr, nullptr, 1.0, false},
}};

} // namespace

const ChartMetric& chartMetric(int index)
{
    // at() throws std::out_of_range for a bad index; a negative one becomes a huge size_t and
    // throws as well.
    return kMetrics.at(size_t(index));
}

QStringList chartMetricNames()
{
    QStringList names;
    for (const ChartMetric& m : kMetrics)
        names << QString::fromLatin1(m.name);
    return names;
}

std::optional<int> chartMetricIndex(const QString& name)
{
    // Hyphens, repeated blanks and case make no difference: "click-through rate" finds entry 2.
    const QString wanted = QString(name).replace(u'-', u' ').simplified();
    for (int i = 0; i < kChartMetricCount; ++i) {
        if (wanted.compare(QLatin1StringView(kMetrics[size_t(i)].name), Qt::CaseInsensitive) == 0)
            return i;
    }
    return std::nullopt;
}
