/*
 * Computes the bars of a chart for one metric, tree node and date range. chartPoints takes the
 * periods from chartPeriods, sums the metric's numerator and denominator per bar from the rows
 * that pointsSql selects, and divides only at the end in barValue. tableDateSpan and allRange find
 * the dates the table covers. Database exceptions are returned as failed Results.
 */
#include "chart/ChartPoints.h"

#include "chart/ChartMetric.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace Qt::StringLiterals;

// Rounds to two decimals, halves to the even last digit: 2.665 gives 2.66 and 2.675 gives 2.68.
double roundHalfEven2(double x)
{
    const double scaled = x * 100.0;
    const double below = std::floor(scaled);
    const double fraction = scaled - below;
    // A decimal half such as 2.675 is stored a hair off .5; it still counts as a half.
    const double tolerance = 1e-9 * std::max(1.0, std::fabs(scaled));
    double r;
    if (std::fabs(fraction - 0.5) <= tolerance)
        r = std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
    else
        r = std::round(scaled);
    return r / 100.0 + 0.0; // + 0.0 turns -0 into 0
}

Result<std::optional<DateSpan>> tableDateSpan(SQLite::Database& db)
{
    try {
        SQLite::Statement st(db, "SELECT min(GoogleDate), max(GoogleDate) FROM tblGoogleDays");
        // An empty table is a success without a value, which allRange replaces by the span shown.
        if (!st.executeStep() || st.getColumn(0).isNull())
            return Result<std::optional<DateSpan>>::success(std::nullopt);
        const QDate first =
            QDate::fromString(QString::fromUtf8(st.getColumn(0).getText()), Qt::ISODate);
        const QDate last =
            QDate::fromString(QString::fromUtf8(st.getColumn(1).getText()), Qt::ISODate);
        if (!first.isValid() || !last.isValid())
            return Result<std::optional<DateSpan>>::failure(
                u"The table holds a GoogleDate that is not a date (YYYY-MM-DD)."_s);
        return Result<std::optional<DateSpan>>::success(DateSpan{first, last});
    } catch (const std::exception& e) {
        return Result<std::optional<DateSpan>>::failure(QString::fromUtf8(e.what()));
    }
}

Result<DateSpan> allRange(SQLite::Database& db, const DateSpan& shown)
{
    auto span = tableDateSpan(db);
    if (!span)
        return Result<DateSpan>::failure(span.error());
    return Result<DateSpan>::success(span.value().value_or(shown));
}

namespace {

std::string pointsSql(const ChartMetric& m, const NodeFilter& node)
{
    std::string sql = "SELECT GoogleDate, ";
    sql += m.numerator;
    sql += ", ";
    sql += m.denominator ? m.denominator : "0";
    sql += " FROM tblGoogleDays WHERE GoogleDate BETWEEN ? AND ?";
    if (m.condition)
        sql += std::string(" AND ") + m.condition;
    sql += node.conditions().toStdString();
    // One row per campaign and day lets chartPoints add up daily maxima: two campaigns with
    // budgets of 10 and 20 make 60 in a bar of two days.
    sql += m.perCampaignDay ? " GROUP BY GoogleDate, Campaign" : " GROUP BY GoogleDate";
    return sql;
}

double barValue(const ChartMetric& m, double numerator, double denominator)
{
    if (!m.denominator)
        return roundHalfEven2(m.scale * numerator);
    // A zero denominator, as on days without impressions, gives 0 rather than a division by zero.
    return denominator == 0 ? 0.0 : roundHalfEven2(m.scale * numerator / denominator);
}

} // namespace

Result<ChartData> chartPoints(SQLite::Database& db, const NodeFilter& node, QDate start, QDate end,
                              ChartGrouping grouping, int metric, const QLocale& locale)
{
    // Checked first, because chartMetric throws on a bad index and its call is outside the try
    // block.
    if (metric < 0 || metric >= kChartMetricCount)
        return Result<ChartData>::failure(u"There is no chart metric number %1."_s.arg(metric));
    const ChartMetric& m = chartMetric(metric);
    ChartData data = chartPeriods(start, end, grouping, locale);
    data.metric = QString::fromLatin1(m.name);
    if (start > end)
        return Result<ChartData>::success(std::move(data));

    // Bars are in date order, so a day's bar is the last one starting on or before it.
    std::vector<std::string> firsts;
    firsts.reserve(data.bars.size());
    for (const ChartBar& b : data.bars)
        firsts.push_back(b.first.toString(Qt::ISODate).toStdString());
    std::vector<double> numerators(data.bars.size()), denominators(data.bars.size());

    try {
        SQLite::Statement st(db, pointsSql(m, node));
        st.bind(1, start.toString(Qt::ISODate).toStdString());
        st.bind(2, end.toString(Qt::ISODate).toStdString());
        node.bind(st, 3);
        while (st.executeStep()) {
            const std::string day = st.getColumn(0).getString();
            // ISO dates sort as text in date order. With bars starting on the 1st and the 8th, the
            // 10th finds the end and falls to index 1, the second bar; a day before the first bar
            // has none and is skipped.
            const auto it = std::upper_bound(firsts.begin(), firsts.end(), day);
            if (it == firsts.begin())
                continue;
            const size_t i = size_t(it - firsts.begin()) - 1;
            // The two sums are kept apart until all rows are in: days with 2 clicks on 100
            // impressions and 30 on 300 make 8 percent, not the 6 percent of averaged daily rates.
            numerators[i] += st.getColumn(1).getDouble();
            denominators[i] += st.getColumn(2).getDouble();
        }
    } catch (const std::exception& e) {
        return Result<ChartData>::failure(QString::fromUtf8(e.what()));
    }
    for (size_t i = 0; i < data.bars.size(); ++i)
        data.bars[i].value = barValue(m, numerators[i], denominators[i]);
    return Result<ChartData>::success(std::move(data));
}
