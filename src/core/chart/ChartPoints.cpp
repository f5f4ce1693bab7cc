#include "core/chart/ChartPoints.h"

#include "core/stats/NumberText.h"

#include "core/chart/ChartAccumulator.h"
#include "core/chart/ChartMetric.h"
#include "core/db/PeriodLines.h"
#include "core/db/SearchTermLines.h"
#include "core/db/Rollups.h"
#include "core/db/SqlStatement.h"
#include "core/stats/RollupStatistics.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace Qt::StringLiterals;

double roundHalfEven2(double x)
{
    return NumberText::roundHalfEven(x, 2) + 0.0; // + 0.0 turns -0 into 0
}

namespace {

std::optional<DateSpan> widened(std::optional<DateSpan> days,
                                const std::optional<std::pair<QDate, QDate>>& by)
{
    if (!by)
        return days;
    if (!days)
        return DateSpan{by->first, by->second};
    return DateSpan{std::min(days->first, by->first), std::max(days->last, by->second)};
}

// The days of the day lines widened to those of the reports without days and of the search
// terms reports.
std::optional<DateSpan> withPeriods(SQLite::Database& db, std::optional<DateSpan> days)
{
    return widened(widened(days, PeriodLines::daySpan(db)), SearchTermLines::daySpan(db));
}

} // namespace

Result<std::optional<DateSpan>> tableDateSpan(SQLite::Database& db)
{
    try {
        // The root's day sums hold every day that has a line, keyed by the day.
        SqlStatement st(db, Rollups::current(db)
                                ? "SELECT (SELECT min(day) FROM tblRollupDay), "
                                  "(SELECT max(day) FROM tblRollupDay)"
                                : "SELECT min(GoogleDate), max(GoogleDate) FROM tblGoogleDays");
        const bool row = st.step();
        st.throwIfFailed();
        if (!row || st.columnIsNull(0))
            return Result<std::optional<DateSpan>>::success(withPeriods(db, std::nullopt));
        const QDate first = QDate::fromString(st.columnText(0), Qt::ISODate);
        const QDate last = QDate::fromString(st.columnText(1), Qt::ISODate);
        if (!first.isValid() || !last.isValid())
            return Result<std::optional<DateSpan>>::failure(
                u"The table holds a GoogleDate that is not a date (YYYY-MM-DD)."_s);
        return Result<std::optional<DateSpan>>::success(withPeriods(db, DateSpan{first, last}));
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

// How the query meets the date range. Walking the date index costs a table lookup per line,
// so it only pays for a short range: a wide range is cheaper as a plain scan (the unary plus
// keeps the planner off the date index), and a node below a campaign narrows best through the
// identity index. A range over every day of the table needs no date condition at all.
enum class DatePlan
{
    DateIndex,
    Scan,
    WholeTable
};

DatePlan datePlan(SQLite::Database& db, const NodeFilter& node, QDate start, QDate end)
{
    const auto span = tableDateSpan(db);
    if (!span || !span.value())
        return DatePlan::DateIndex;
    const QDate first = span.value()->first, last = span.value()->last;
    if (start <= first && end >= last)
        return DatePlan::WholeTable;
    if (node.level >= 2)
        return DatePlan::Scan;
    const QDate from = std::max(start, first), to = std::min(end, last);
    if (from > to)
        return DatePlan::DateIndex;
    const double share = double(from.daysTo(to) + 1) / double(first.daysTo(last) + 1);
    return share <= (node.level == 0 ? 0.1 : 0.05) ? DatePlan::DateIndex : DatePlan::Scan;
}

std::string pointsSql(const ChartMetric& m, const NodeFilter& node, DatePlan plan)
{
    std::string sql = "SELECT ventarel_chart_add(GoogleDate, ";
    sql += m.numerator;
    sql += ", ";
    sql += m.denominator ? m.denominator : "0";
    if (m.perCampaignDay)
        sql += ", Campaign";
    // ?1 <= ?2 keeps the parameters' numbers when the date condition is left out.
    sql += plan == DatePlan::DateIndex ? ") FROM tblGoogleDays WHERE GoogleDate BETWEEN ?1 AND ?2"
           : plan == DatePlan::Scan    ? ") FROM tblGoogleDays WHERE +GoogleDate BETWEEN ?1 AND ?2"
                                       : ") FROM tblGoogleDays WHERE ?1 <= ?2";
    if (m.condition)
        sql += std::string(" AND ") + m.condition;
    sql += node.conditions().toStdString();
    return sql;
}

// The aggregate must be registered on the raw connection, so this one statement goes through
// the C interface too.
SqlStatement prepare(sqlite3* db, const std::string& sql)
{
    SqlStatement st(db, sql);
    // A connection learns the aggregate on its first chart.
    if (!st.ok() && st.failure().message.contains(u"no such function: ventarel_chart_add"_s) &&
        ChartAccumulator::registerFunction(db) == SQLITE_OK)
        st = SqlStatement(db, sql);
    return st;
}

Status run(SqlStatement& st, ChartAccumulator& acc, const NodeFilter& node, QDate start, QDate end)
{
    st.bind(1, start.toString(Qt::ISODate));
    st.bind(2, end.toString(Qt::ISODate));
    if (st.bind(3, node.values())) {
        const ChartAccumulator::Running running(acc);
        st.step();
    }
    if (!st.ok())
        return Status::failure(st.errorText());
    return Status::success();
}

double barValue(const ChartMetric& m, double numerator, double denominator)
{
    if (!m.denominator)
        return roundHalfEven2(m.scale * numerator);
    return denominator == 0 ? 0.0 : roundHalfEven2(m.scale * numerator / denominator);
}

// The day sums of the metrics, in the list's order: numerator and denominator columns. TOTAL,
// as the sums themselves: a sum beyond 64 bits becomes approximate instead of failing.
struct RollupMetric
{
    const char* numerator;
    const char* denominator;
};
constexpr RollupMetric kRollupMetrics[kChartMetricCount] = {
    {"TOTAL(cost)", "TOTAL(clicks)"},
    // A day's budget of a campaign is the largest on its lines, whichever network they are of.
    {"MAX(budget)", "0"},
    {"TOTAL(clicks)", "TOTAL(impressions)"},
    {"TOTAL(clicks)", "0"},
    {"TOTAL(conv)", "0"},
    {"TOTAL(cost)", "TOTAL(conv)"},
    {"TOTAL(cost)", "0"},
    {"TOTAL(impressions)", "0"},
    {"TOTAL(maxContentCpcSum)", "TOTAL(maxContentCpcCount)"},
    {"TOTAL(maxCpcSum)", "TOTAL(maxCpcCount)"},
    {"TOTAL(posWeighted)", "TOTAL(posImpressions)"},
    {"TOTAL(transactions)", "0"},
};

// The nodes down to a network side have day sums of their own; keywords sum their lines.
constexpr int kDeepestRollupLevel = 3;

Status addDaySums(SQLite::Database& db, ChartAccumulator& acc, int metric, const NodeFilter& node,
                  QDate start, QDate end)
{
    const Rollups::Table table = node.level == 0   ? Rollups::Table::Day
                                 : node.level == 1 ? Rollups::Table::CampaignDay
                                                   : Rollups::Table::AdgroupDay;
    const RollupMetric& m = kRollupMetrics[metric];
    const std::string sql = std::string("SELECT day, ") + m.numerator + ", " + m.denominator +
                            " FROM " + Rollups::tableName(table) + " WHERE day BETWEEN ?1 AND ?2" +
                            rollupConditions(node).toStdString() + " GROUP BY day";
    try {
        SqlStatement q(db, sql);
        q.bind(1, start.toString(Qt::ISODate));
        q.bind(2, end.toString(Qt::ISODate));
        node.bind(q, 3);
        while (q.step()) {
            const std::string_view day = q.columnView(0);
            acc.add(reinterpret_cast<const unsigned char*>(day.data()), int(day.size()),
                    q.columnDouble(1), q.columnDouble(2), nullptr, 0);
        }
        q.throwIfFailed();
        return Status::success();
    } catch (const SQLite::Exception& e) {
        return Status::failure(QString::fromUtf8(e.what()));
    }
}

} // namespace

namespace {

// The bars of the range with their values 0, or the failure of an unknown metric.
Result<ChartData> emptyBars(QDate start, QDate end, ChartGrouping grouping, int metric,
                            const QLocale& locale)
{
    if (metric < 0 || metric >= kChartMetricCount)
        return Result<ChartData>::failure(u"There is no chart metric number %1."_s.arg(metric));
    ChartData data = chartPeriods(start, end, grouping, locale);
    data.metric = QString::fromLatin1(chartMetric(metric).name);
    return Result<ChartData>::success(std::move(data));
}

void setValues(ChartData& data, const ChartMetric& m, const ChartAccumulator& acc)
{
    const std::vector<double> numerators = acc.numerators();
    for (size_t i = 0; i < data.bars.size(); ++i)
        data.bars[i].value = barValue(m, numerators[i], acc.denominators()[i]);
}

} // namespace

Result<ChartData> chartPoints(SQLite::Database& db, const NodeFilter& node, QDate start, QDate end,
                              ChartGrouping grouping, int metric, const QLocale& locale)
{
    if (node.level > kDeepestRollupLevel || start > end || !Rollups::current(db))
        return chartPointsFromLines(db, node, start, end, grouping, metric, locale);
    auto data = emptyBars(start, end, grouping, metric, locale);
    if (!data)
        return data;
    ChartAccumulator days(data.value(), false);
    if (Status s = addDaySums(db, days, metric, node, start, end); !s)
        return Result<ChartData>::failure(s.error);
    setValues(data.value(), chartMetric(metric), days);
    return data;
}

Result<ChartData> chartPointsFromLines(SQLite::Database& db, const NodeFilter& node, QDate start,
                                       QDate end, ChartGrouping grouping, int metric,
                                       const QLocale& locale)
{
    auto bars = emptyBars(start, end, grouping, metric, locale);
    if (!bars || start > end)
        return bars;
    ChartData& data = bars.value();
    const ChartMetric& m = chartMetric(metric);
    ChartAccumulator acc(data, m.perCampaignDay);
    SqlStatement st = prepare(db.getHandle(), pointsSql(m, node, datePlan(db, node, start, end)));
    if (Status s = run(st, acc, node, start, end); !s)
        return Result<ChartData>::failure(s.error);
    if (acc.badDates() > 0)
        return Result<ChartData>::failure(
            u"%1 lines hold a GoogleDate that is not a date (YYYY-MM-DD)."_s.arg(acc.badDates()));
    setValues(data, m, acc);
    return bars;
}
