/*
 * Holds the fixed list of chart metrics as SQL fragments with a scale, and finds them by index or
 * name. The position in the table is the index everywhere, so reordering entries changes what an
 * index means.
 */
#include "core/chart/ChartMetric.h"

#include <array>

namespace {

constexpr double kMoney = 1e-6; // money columns hold millionths of the currency unit

// A denominator of "1" counts lines, which gives a plain average over those meeting the condition.
// Position is weighted: 2 at 100 impressions and 4 at 300 give 1400 / 400 = 3.5.
const std::array<ChartMetric, kChartMetricCount> kMetrics = {{
    {"Average Cost Per Click", "cost", "Clicks", nullptr, kMoney, false},
    // The report repeats the campaign's daily budget on each of its lines.
    {"Budget", "Budget", nullptr, nullptr, kMoney, true},
    {"Click Through Rate", "Clicks", "Impressions", nullptr, 100.0, false},
    {"Clicks", "Clicks", nullptr, nullptr, 1.0, false},
    {"Conversions", "conv", nullptr, nullptr, 1.0, false},
    {"Cost Per Conversion", "cost", "conv", nullptr, kMoney, false},
    {"Costs", "cost", nullptr, nullptr, kMoney, false},
    {"Impressions", "Impressions", nullptr, nullptr, 1.0, false},
    {"Max Content CPC", "MaxContentCpc", "1", "MaxContentCpc > 0", kMoney, false},
    {"Max CPC", "MaxCpc", "1", "MaxCpc > 0", kMoney, false},
    {"Position", "Pos * Impressions", "Impressions", "Pos <> 0", 1.0, false},
    {"Transactions", "Transactions", nullptr, nullptr, 1.0, false},
}};

} // namespace

const ChartMetric& chartMetric(int index)
{
    // at() throws for an index outside the table; a negative one becomes a huge size_t and throws
    // too.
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
    // " cost-per--conversion " becomes "cost per conversion" before the comparison, which needs
    // the whole name.
    const QString wanted = QString(name).replace(u'-', u' ').simplified();
    for (int i = 0; i < kChartMetricCount; ++i) {
        if (wanted.compare(QLatin1StringView(kMetrics[size_t(i)].name), Qt::CaseInsensitive) == 0)
            return i;
    }
    return std::nullopt;
}
