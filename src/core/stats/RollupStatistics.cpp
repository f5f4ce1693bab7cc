/*
 * Answers a node's group totals for a date range mostly from presummed tables instead of single
 * lines. splitByMonths cuts the range into whole months and leftover days, and sourceOf picks the
 * table for each part by the node's level. Each part is one query, and addRows adds its rows to a
 * shared list of groups, so a group seen in several parts ends up as one entry. totalsOf then
 * turns the raw sums into GroupTotals, and the result is sorted by name.
 */
#include "core/stats/RollupStatistics.h"

#include "core/db/CarriedFigures.h"
#include "core/db/Rollups.h"
#include "core/db/SqlStatement.h"
#include "core/stats/NavTree.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>

#include <QHash>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {

// The sums a grid row is computed from, in the order of the queries below.
constexpr std::array<const char*, 11> kSums = {
    "clicks",      "impressions",    "cost",   "conv",     "convValue", "transactions",
    "posWeighted", "posImpressions", "posSum", "posCount", "cpcCount"};
// The figures the groups' lines carried, beside the sums and merged bit by bit.
constexpr const char* kCarried = "carried";

// Where a level reads its groups: the month and day sum tables, or the lines for the days.
struct LevelSource
{
    std::optional<Rollups::Table> months; // nullopt: the lines for the whole range
    std::optional<Rollups::Table> days;   // nullopt: the lines themselves
    const char* group;                    // key column of the grid's rows
    const char* lineGroup;                // the same over the lines
};

LevelSource sourceOf(int level)
{
    using T = Rollups::Table;
    // Networks have no table of their own here: level 2 groups the ad group tables by their
    // network column. Level 3 takes whole months from the sums but the days at the ends from the
    // lines.
    switch (level) {
    case 0:
        return {T::CampaignMonth, T::CampaignDay, "campaign", "Campaign"};
    case 1:
        return {T::AdgroupMonth, T::AdgroupDay, "adgroup", "Adgroup"};
    case 2:
        return {T::AdgroupMonth, T::AdgroupDay, "network", "AdwordsTyp"};
    case 3:
        return {T::KeywordMonth, std::nullopt, "keyword", "KeyWord"};
    default:
        // A keyword's lines are a few hundred, read through the identity index.
        return {std::nullopt, std::nullopt, "kwType", "kwType"};
    }
}

std::string rollupSql(Rollups::Table table, const char* group, const char* period,
                      const NodeFilter& node)
{
    // Column 0 is the group, 1 to 11 the sums in kSums order and 12 the carried bits; addRows
    // reads by these positions, so linesSql has to keep the same layout. Table and column names
    // are joined into the text because SQL cannot bind them, while the node's values are bound.
    std::string sql = std::string("SELECT ") + group;
    // TOTAL: a sum beyond 64 bits becomes approximate instead of failing the read.
    for (const char* s : kSums)
        sql += std::string(", TOTAL(") + s + ")";
    sql += ", " + CarriedFigures::anyOf(kCarried);
    sql += std::string(" FROM ") + Rollups::tableName(table) + " WHERE " + period +
           " BETWEEN ?1 AND ?2" + rollupConditions(node).toStdString() + " GROUP BY " + group;
    return sql;
}

std::string linesSql(const char* lineGroup, const NodeFilter& node)
{
    std::string sql = std::string("SELECT TRIM(") + lineGroup + ")";
    for (const char* s : kSums)
        sql += ", " + Rollups::lineAggregate(s);
    sql += ", " + Rollups::lineAggregate(kCarried);
    // The unary plus keeps SQLite from using an index on GoogleDate, leaving the node's conditions
    // to choose the access path. Names are trimmed and grouped without letter case, so spellings
    // that differ only in that share a row.
    sql += " FROM tblGoogleDays WHERE +GoogleDate BETWEEN ?1 AND ?2" +
           node.conditions().toStdString() + " GROUP BY TRIM(" + lineGroup + ") COLLATE NOCASE";
    return sql;
}

struct Raw
{
    QString group;
    std::array<double, kSums.size()> sums{};
    int carried = 0;
};

// Adds the rows of one query to the groups, merged by name without letter case.
void addRows(SQLite::Database& db, const std::string& sql, const QString& from, const QString& to,
             const NodeFilter& node, std::vector<Raw>& groups, QHash<QByteArray, size_t>& index)
{
    SqlStatement q(db, sql);
    q.bind(1, from);
    q.bind(2, to);
    // ?1 and ?2 hold the two ends of the span, so the node's values start at 3.
    node.bind(q, 3);
    while (q.step()) {
        const QString name = q.columnText(0);
        // Only ASCII letters are folded here, as in SQLite's NOCASE, so the merge across queries
        // follows the same rule as the grouping inside linesSql.
        const QByteArray key = name.toUtf8().toLower();
        auto it = index.find(key);
        if (it == index.end()) {
            // The size before the push is the index the new entry will get, so the insert has to
            // come first. The group keeps the spelling met first, which is the month table's when
            // months are read.
            it = index.insert(key, groups.size());
            groups.push_back(Raw{name, {}});
        }
        // The reference is taken only after a possible push_back, which may move the whole vector.
        Raw& g = groups[it.value()];
        for (size_t i = 0; i < kSums.size(); ++i)
            g.sums[i] += q.columnDouble(int(i) + 1);
        g.carried |= q.columnInt(int(kSums.size()) + 1);
    }
    q.throwIfFailed();
}

GroupTotals totalsOf(const Raw& r)
{
    // The indexes follow kSums by position; a change to that list has to be repeated here.
    GroupTotals g;
    g.group = r.group;
    g.clicks = r.sums[0];
    g.impressions = r.sums[1];
    g.cost = r.sums[2] / 1'000'000; // summed in millionths, divided once
    g.conv = r.sums[3];
    g.convValue = r.sums[4];
    g.transactions = r.sums[5];
    g.posWeighted = r.sums[6];
    g.posImpressions = r.sums[7];
    g.posSum = r.sums[8];
    g.posCount = (long long)r.sums[9];
    g.cpcCount = (long long)r.sums[10];
    g.carried = r.carried;
    return g;
}

} // namespace

MonthSplit splitByMonths(QDate start, QDate end)
{
    MonthSplit s;
    if (start > end)
        return s;
    // For 15 January to 10 March the first full month starts on 1 February and the last ends with
    // February. That gives one month, February, and two day spans: 15 to 31 January and 1 to 10
    // March.
    const QDate firstFull =
        start.day() == 1 ? start : QDate(start.year(), start.month(), 1).addMonths(1);
    const QDate endMonth(end.year(), end.month(), 1);
    const QDate lastFullEnd = end.day() == end.daysInMonth() ? end : endMonth.addDays(-1);
    // No whole month fits. For 20 January to 10 February the full months would run from 1 February
    // to 31 January, so the range stays one span of days, even across the month boundary.
    if (firstFull > lastFullEnd) {
        s.days.push_back({start, end});
        return s;
    }
    s.months = {firstFull.toString(u"yyyy-MM"_s), lastFullEnd.toString(u"yyyy-MM"_s)};
    if (start < firstFull)
        s.days.push_back({start, firstFull.addDays(-1)});
    if (end > lastFullEnd)
        s.days.push_back({lastFullEnd.addDays(1), end});
    return s;
}

QString rollupConditions(const NodeFilter& node)
{
    // The order has to match NodeFilter::values(), since the conditions are tied to the values
    // only by position. The limit of 5 keeps the loop inside this array.
    static const char* const columns[] = {"campaign", "adgroup", "network", "keyword", "kwType"};
    QString sql;
    const qsizetype n = std::min<qsizetype>(node.values().size(), 5);
    for (qsizetype i = 0; i < n; ++i)
        sql += u" AND "_s + QLatin1StringView(columns[i]) + u" = ?"_s;
    return sql;
}

Result<std::vector<GroupTotals>> rollupGroupTotals(SQLite::Database& db, const NodeFilter& node,
                                                   QDate start, QDate end)
{
    const LevelSource src = sourceOf(node.level);
    MonthSplit split = splitByMonths(start, end);
    // A level without a month table reads the whole range as one span. This also guarantees that
    // src.months is set wherever it is dereferenced below. A reversed range keeps its empty split,
    // so no query runs and the result is an empty list.
    if (!src.months && start <= end)
        split = MonthSplit{std::nullopt, {{start, end}}};
    std::vector<Raw> raw;
    QHash<QByteArray, size_t> index;
    // The parts never share a day, so adding their sums counts each day once.
    try {
        if (split.months)
            addRows(db, rollupSql(*src.months, src.group, "month", node), split.months->first,
                    split.months->second, node, raw, index);
        for (const MonthSplit::Days& d : split.days) {
            const std::string sql = src.days ? rollupSql(*src.days, src.group, "day", node)
                                             : linesSql(src.lineGroup, node);
            addRows(db, sql, d.first.toString(Qt::ISODate), d.last.toString(Qt::ISODate), node, raw,
                    index);
        }
    } catch (const SQLite::Exception& e) {
        return Result<std::vector<GroupTotals>>::failure(
            u"The statistics could not be read from the database: "_s +
            QString::fromUtf8(e.what()));
    }
    std::vector<GroupTotals> groups;
    groups.reserve(raw.size());
    for (const Raw& r : raw)
        groups.push_back(totalsOf(r));
    // Groups stand in the order they were first met across the queries, so they need sorting once
    // everything is merged.
    std::sort(groups.begin(), groups.end(), [](const GroupTotals& a, const GroupTotals& b) {
        return nocaseCompare(a.group.toUtf8(), b.group.toUtf8()) < 0;
    });
    return Result<std::vector<GroupTotals>>::success(std::move(groups));
}
