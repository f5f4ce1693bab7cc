/*
 * Adds up a node's lines over a date range, one total per value of the column below the node, and
 * hands the result to the grid. queryGroupTotals() takes the kept sums while they are current and
 * the lines themselves otherwise, then adds the period lines. Reading lines goes through scan(),
 * which for the root may be split over several threads and merged again. Groups are matched by
 * trimmed text with letter case folded. scan() leaves cost in millionths, so whoever calls it must
 * divide before mixing its groups with finished ones.
 */
#include "core/stats/NodeStatistics.h"

#include "core/db/DatabaseFile.h"
#include "core/db/Rollups.h"
#include "core/db/Schema.h"
#include "core/db/SqlStatement.h"
#include "core/stats/GridFigures.h"
#include "core/stats/NavTree.h"
#include "core/stats/PeriodCounting.h"
#include "core/stats/RollupStatistics.h"
#include "core/stats/StatGrid.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>

#include <QHash>
#include <QRunnable>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <string>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace {

// These are result column numbers. The SELECT lists in statisticsSql() and addPeriodTotals() must
// keep this order, as addRecord() reads by number and would take one figure for another.
enum Field
{
    fGroup,
    fClicks,
    fImpressions,
    fCost,
    fConv,
    fConvValue,
    fPos,
    fCpc,
    fTransactions,
    fCarried
};

// The unary plus keeps the planner on the identity index, which the node's conditions narrow.
QString statisticsSql(const NodeFilter& node)
{
    // The two date placeholders come before the node's, which is the order in which
    // lineGroupTotals() lists the values.
    return u"SELECT "_s + node.groupColumn() +
           u", Clicks, Impressions, cost, conv, ConvValue, Pos, cpc, Transactions, "_s +
           QLatin1StringView(kCarriedColumn) +
           u" FROM tblGoogleDays WHERE +GoogleDate BETWEEN ? AND ?"_s + node.conditions();
}

void addRecord(GroupTotals& g, const SqlStatement& st)
{
    const double impressions = st.columnDouble(fImpressions);
    const double pos = st.columnDouble(fPos);
    g.clicks += st.columnDouble(fClicks);
    g.impressions += impressions;
    g.cost += st.columnDouble(fCost); // millionths until the scan is done
    g.conv += st.columnDouble(fConv);
    g.convValue += st.columnDouble(fConvValue);
    g.transactions += st.columnDouble(fTransactions);
    // Position 0 stands for no position and is kept out of both averages. Position 2 on 100
    // impressions and position 4 on 300 give posWeighted 1400 over posImpressions 400, a weighted
    // 3.5, and posSum 6 over posCount 2, a plain 3.
    if (pos != 0) {
        g.posWeighted += pos * impressions;
        g.posImpressions += impressions;
        g.posSum += pos;
        ++g.posCount;
    }
    if (st.columnDouble(fCpc) != 0)
        ++g.cpcCount;
    // The bits are joined with OR, so a figure counts as carried as soon as one line of the group
    // had it.
    g.carried |= st.columnInt(fCarried);
}

struct Scan
{
    std::vector<GroupTotals> groups; // in order of first arrival
    // Empty after a full pass. When it is set, the groups cover only part of the lines and must
    // not be used.
    QString error;
};

// One pass over the lines sql selects on conn, the values bound in order.
Scan scan(sqlite3* conn, const std::string& sql, const QStringList& values)
{
    Scan out;
    // Columns read by number keep the per-record reads free of reference counting.
    SqlStatement st(conn, sql);
    st.bind(1, values);
    // Stored texts seen so far, and the group of each trimmed text without letter case.
    std::unordered_map<std::string, size_t> byStored;
    // Each distinct stored text is trimmed and folded once; later lines with it find their group
    // through byStored.
    QHash<QByteArray, size_t> byTrimmed;
    // Remembering the previous line's text spares both lookups during a run of equal values.
    std::string last;
    size_t lastGroup = 0;
    while (st.step()) {
        const std::string_view stored = st.columnView(fGroup);
        // last starts out empty, so a first line with an empty text would look like a repeat; the
        // test for no groups makes sure one exists before it is indexed.
        if (out.groups.empty() || stored != last) {
            last.assign(stored);
            auto it = byStored.find(last);
            if (it == byStored.end()) {
                const QString trimmed =
                    trimBlanks(QString::fromUtf8(stored.data(), qsizetype(stored.size())));
                // QByteArray::toLower folds ASCII letters only, so "Shoes" and "shoes" share a
                // group while "Ä" and "ä" stay apart.
                const QByteArray key = trimmed.toUtf8().toLower();
                auto g = byTrimmed.find(key);
                if (g == byTrimmed.end()) {
                    g = byTrimmed.insert(key, out.groups.size());
                    // The spelling met first becomes the group's name.
                    out.groups.push_back(GroupTotals{.group = trimmed});
                }
                it = byStored.emplace(last, g.value()).first;
            }
            lastGroup = it->second;
        }
        addRecord(out.groups[lastGroup], st);
    }
    if (!st.ok())
        out.error = st.errorText();
    return out;
}

// One part of the table's lines, read on a pool thread through its own connection.
class PartScan : public QRunnable
{
public:
    PartScan(const std::string& file, const std::string& sql, QStringList values, Scan& out)
        : m_file(file), m_sql(sql), m_values(std::move(values)), m_out(out)
    {
    }

    void run() override
    {
        // An exception must not leave a pool thread, so an engine failure is passed on as the
        // part's error text.
        try {
            SQLite::Database conn(m_file, SQLite::OPEN_READONLY, kBusyTimeoutMs);
            m_out = scan(conn.getHandle(), m_sql, m_values);
        } catch (const SQLite::Exception& e) {
            m_out.error = engineErrorText(e);
        }
    }

private:
    // File, SQL and result are borrowed, so they must outlive the run; parallelScan() keeps them
    // until waitForDone() returns. Each reader writes only its own Scan, which is why no lock is
    // needed.
    const std::string& m_file;
    const std::string& m_sql;
    QStringList m_values;
    Scan& m_out;
};

// Below this many lines a single pass is quicker than starting readers.
constexpr qint64 kParallelLines = 200'000;

// The same pass split by line number over readers of their own connections, for the full
// reads of the table that one core cannot make fast enough.
Scan parallelScan(SQLite::Database& db, const std::string& sql, const QStringList& values)
{
    const qint64 first = SqlStatement::queryInt64(db, "SELECT MIN(GoogleDayId) FROM tblGoogleDays");
    const qint64 last = SqlStatement::queryInt64(db, "SELECT MAX(GoogleDayId) FROM tblGoogleDays");
    const int readers = std::clamp(QThread::idealThreadCount(), 1, 4);
    // Without a file name the readers would have nothing to open, so the pass then stays on the
    // given connection.
    if (db.getFilename().empty() || readers < 2 || last - first < kParallelLines)
        return scan(db.getHandle(), sql, values);
    // The SQL ends inside its WHERE clause, so a further condition can simply follow. Its two
    // placeholders come last, as do the bounds added to each reader's values.
    const std::string chunkSql = sql + " AND GoogleDayId BETWEEN ? AND ?";
    const std::string file = db.getFilename();
    std::vector<Scan> parts(static_cast<size_t>(readers));
    const qint64 step = (last - first) / readers + 1;
    // A pool of the call's own, so that waiting for the parts waits for nothing else.
    QThreadPool pool;
    pool.setMaxThreadCount(readers);
    for (int i = 0; i < readers; ++i) {
        QStringList bound = values;
        bound << QString::number(first + i * step) << QString::number(first + (i + 1) * step - 1);
        // The pool deletes each runnable once it has run. parts has its full size beforehand,
        // because growing it would move the elements the readers write to.
        pool.start(new PartScan(file, chunkSql, std::move(bound), parts[size_t(i)]));
    }
    pool.waitForDone();
    Scan all;
    QHash<QByteArray, size_t> index;
    for (const Scan& part : parts) {
        // One failed part voids the whole result, as a sum that lacks some lines would look like a
        // valid one.
        if (!part.error.isEmpty())
            return part;
        for (const GroupTotals& g : part.groups) {
            // A value can turn up in several parts, so the groups are matched again by the key
            // scan() uses.
            const QByteArray key = g.group.toUtf8().toLower();
            auto it = index.find(key);
            if (it == index.end()) {
                index.insert(key, all.groups.size());
                all.groups.push_back(g);
            } else {
                all.groups[it.value()].add(g);
            }
        }
    }
    return all;
}

} // namespace

namespace {

void sortGroups(std::vector<GroupTotals>& groups)
{
    std::stable_sort(groups.begin(), groups.end(), [](const GroupTotals& a, const GroupTotals& b) {
        // Texts that differ only in letter case fall back on a plain comparison, which keeps their
        // order fixed.
        const int c = nocaseCompare(a.group.toUtf8(), b.group.toUtf8());
        return c != 0 ? c < 0 : a.group < b.group;
    });
}

// The counted period lines' figures added to the day lines' groups of the same name.
Status addPeriodTotals(SQLite::Database& db, const NodeFilter& node, const QDate& start,
                       const QDate& end, std::vector<GroupTotals>& groups)
{
    const QString failure = u"The statistics could not be read from the database. "_s;
    Scan periods;
    try {
        // countedFrom() supplies the rest of the statement after the column list.
        const QString sql = u"SELECT p."_s + node.groupColumn() +
                            u", Clicks, Impressions, cost, conv, ConvValue, Pos, cpc, "
                            u"Transactions, "_s +
                            QLatin1StringView(kCarriedColumn) + PeriodCounting::countedFrom(node);
        periods =
            scan(db.getHandle(), sql.toStdString(), PeriodCounting::values(db, node, start, end));
    } catch (const SQLite::Exception& e) {
        return Status::failure(failure + engineErrorText(e));
    }
    if (!periods.error.isEmpty())
        return Status::failure(failure + periods.error);
    if (periods.groups.empty())
        return Status::success();
    // The index is not updated while groups are appended below; scan() already returns each name
    // once, so no appended group is looked up again.
    QHash<QByteArray, size_t> index;
    for (size_t i = 0; i < groups.size(); ++i)
        index.insert(groups[i].group.toUtf8().toLower(), i);
    for (GroupTotals& g : periods.groups) {
        // The groups passed in are already in currency units, so the period cost has to be divided
        // before add().
        g.cost /= 1'000'000;
        const auto it = index.constFind(g.group.toUtf8().toLower());
        if (it == index.constEnd())
            groups.push_back(g);
        else
            groups[it.value()].add(g);
    }
    // New names were put at the end, so the order has to be made again.
    sortGroups(groups);
    return Status::success();
}

} // namespace

Result<std::vector<GroupTotals>> queryGroupTotals(SQLite::Database& db, const NodeFilter& node,
                                                  const QDate& start, const QDate& end)
{
    // Both sources cover the day lines only; the period lines are added afterwards whichever was
    // used.
    auto groups = Rollups::current(db) ? rollupGroupTotals(db, node, start, end)
                                       : lineGroupTotals(db, node, start, end);
    if (!groups)
        return groups;
    std::vector<GroupTotals> all = groups.take();
    if (Status s = addPeriodTotals(db, node, start, end, all); !s)
        return Result<std::vector<GroupTotals>>::failure(s.error);
    return Result<std::vector<GroupTotals>>::success(std::move(all));
}

Result<std::vector<GroupTotals>> lineGroupTotals(SQLite::Database& db, const NodeFilter& node,
                                                 const QDate& start, const QDate& end)
{
    const QString failure = u"The statistics could not be read from the database. "_s;
    QStringList values{start.toString(Qt::ISODate), end.toString(Qt::ISODate)};
    values += node.values();
    Scan result;
    try {
        const std::string sql = statisticsSql(node).toStdString();
        // The root has no conditions to narrow the read, so only there is splitting tried.
        result =
            node.level == 0 ? parallelScan(db, sql, values) : scan(db.getHandle(), sql, values);
    } catch (const SQLite::Exception& e) {
        return Result<std::vector<GroupTotals>>::failure(failure + engineErrorText(e));
    }
    if (!result.error.isEmpty())
        return Result<std::vector<GroupTotals>>::failure(failure + result.error);
    std::vector<GroupTotals>& groups = result.groups;
    // Dividing once after the sum avoids a rounding error for every line.
    for (GroupTotals& g : groups)
        g.cost /= 1'000'000;
    sortGroups(groups);
    return Result<std::vector<GroupTotals>>::success(std::move(groups));
}

Status showNodeStatistics(StatGrid& grid, SQLite::Database& db, const NodeFilter& node,
                          const QDate& start, const QDate& end, bool colorGrid)
{
    // Set before the query, so the caption names the new level even when reading fails and the old
    // rows stay.
    grid.setText(0, 0, node.levelCaption());
    auto groups = queryGroupTotals(db, node, start, end);
    if (!groups)
        return Status::failure(groups.error());
    GridFigures::fillGrid(grid, groups.value(), colorGrid);
    return Status::success();
}
