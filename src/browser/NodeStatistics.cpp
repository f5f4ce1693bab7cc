/*
 * Totals the lines of tblGoogleDays for a tree node and date range by the node's group column and
 * hands them to the grid. queryGroupTotals picks the way to read: a single pass for a narrow range
 * at the root and for the other nodes, a read that may be split over threads for a wide range at
 * the root. Each pass is a scan() that turns lines into GroupTotals; split results are merged by
 * group name, and the groups are sorted at the end. SQL errors travel as text in Scan or as
 * exceptions and end as a failed Result.
 */
#include "browser/NodeStatistics.h"

#include "browser/GridFigures.h"
#include "browser/NavTree.h"
#include "browser/StatGrid.h"
#include "db/DatabaseFile.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

#include <QHash>

#include <algorithm>
#include <string>
#include <thread>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace {

// Column numbers of the SELECT in statisticsSql; the two must keep the same order.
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
    fTransactions
};

// Whether the range holds at most a sixteenth of the table's days. Only then can the date index
// beat reading the table in order; the planner cannot tell from bound dates alone.
bool rangeIsNarrow(SQLite::Database& db, const QDate& start, const QDate& end)
{
    // Two subqueries, so that each reads one end of the date index.
    SQLite::Statement q(db, "SELECT (SELECT MIN(GoogleDate) FROM tblGoogleDays), "
                            "(SELECT MAX(GoogleDate) FROM tblGoogleDays)");
    if (!q.executeStep() || q.getColumn(0).isNull())
        return true;
    const QDate first = QDate::fromString(QString::fromUtf8(q.getColumn(0).getText()), Qt::ISODate);
    const QDate last = QDate::fromString(QString::fromUtf8(q.getColumn(1).getText()), Qt::ISODate);
    // Only days inside the table's span count. With 160 days in the table, 10 covered days are
    // narrow (10 * 16 <= 160) and 11 are not; a range wholly outside gives zero or less, so it is
    // narrow too.
    const qint64 covered = std::max(start, first).daysTo(std::min(end, last)) + 1;
    return covered * 16 <= first.daysTo(last) + 1;
}

QString statisticsSql(const NodeFilter& node, bool dateIndex)
{
    // The unary plus keeps SQLite from using the date index for this term. The two dates are the
    // first parameters, followed by the node's values.
    return u"SELECT "_s + node.groupColumn() +
           u", Clicks, Impressions, cost, conv, ConvValue, Pos, cpc, Transactions "
           "FROM tblGoogleDays WHERE "_s +
           (dateIndex ? u""_s : u"+"_s) + u"GoogleDate BETWEEN ? AND ?"_s + node.conditions();
}

void addRecord(GroupTotals& g, sqlite3_stmt* st)
{
    const double impressions = sqlite3_column_double(st, fImpressions);
    const double pos = sqlite3_column_double(st, fPos);
    g.clicks += sqlite3_column_double(st, fClicks);
    g.impressions += impressions;
    // Cost is stored in millionths: 1250000 adds 1.25.
    g.cost += sqlite3_column_double(st, fCost) / 1'000'000;
    g.conv += sqlite3_column_double(st, fConv);
    g.convValue += sqlite3_column_double(st, fConvValue);
    g.transactions += sqlite3_column_double(st, fTransactions);
    // Lines with position 0 stay out of the position sums. Positions 2 and 4 with 100 and 300
    // impressions give posWeighted 1400 and posImpressions 400, a weighted mean of 3.5.
    if (pos != 0) {
        g.posWeighted += pos * impressions;
        g.posImpressions += impressions;
        g.posSum += pos;
        ++g.posCount;
    }
    if (sqlite3_column_double(st, fCpc) != 0)
        ++g.cpcCount;
}

struct Scan
{
    std::vector<GroupTotals> groups; // in order of first arrival
    QString error;
};

// One pass over the lines sql selects on conn, the values bound in order.
Scan scan(sqlite3* conn, const std::string& sql, const QStringList& values)
{
    Scan out;
    // The raw statement keeps the per-record reads free of the wrapper's reference counting.
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(conn, sql.c_str(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
        out.error = QString::fromUtf8(sqlite3_errmsg(conn));
        return out;
    }
    for (int i = 0; i < int(values.size()); ++i) {
        const QByteArray v = values[i].toUtf8();
        // SQLite has to copy the bytes, because v is gone before the first step.
        sqlite3_bind_text(st, i + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    }
    // Stored texts seen so far, and the group of each trimmed text.
    std::unordered_map<std::string, size_t> byStored;
    QHash<QString, size_t> byTrimmed;
    std::string last;
    size_t lastGroup = 0;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto* raw = reinterpret_cast<const char*>(sqlite3_column_text(st, fGroup));
        const std::string_view stored(raw ? raw : "", size_t(sqlite3_column_bytes(st, fGroup)));
        // Neighbouring lines with the same text skip both lookups. The test for no groups is
        // needed because last starts empty and would match a first line with an empty name.
        if (out.groups.empty() || stored != last) {
            last.assign(stored);
            auto it = byStored.find(last);
            if (it == byStored.end()) {
                const QString trimmed =
                    trimBlanks(QString::fromUtf8(stored.data(), qsizetype(stored.size())));
                // Differently padded texts share a group; texts that differ in case do not.
                auto g = byTrimmed.find(trimmed);
                if (g == byTrimmed.end()) {
                    g = byTrimmed.insert(trimmed, out.groups.size());
                    out.groups.push_back(GroupTotals{.group = trimmed});
                }
                it = byStored.emplace(last, g.value()).first;
            }
            lastGroup = it->second;
        }
        addRecord(out.groups[lastGroup], st);
    }
    // The loop also ends on an error; groups then holds only part of the lines, so callers check
    // error first.
    if (rc != SQLITE_DONE)
        out.error = QString::fromUtf8(sqlite3_errmsg(conn));
    sqlite3_finalize(st);
    return out;
}

// Below this many lines a single pass is quicker than starting readers.
constexpr qint64 kParallelLines = 200'000;

// The same pass split by line number over readers of their own connections, for the full
// reads of the table that one core cannot make fast enough.
Scan parallelScan(SQLite::Database& db, const std::string& sql, const QStringList& values)
{
    const qint64 first = db.execAndGet("SELECT MIN(GoogleDayId) FROM tblGoogleDays").getInt64();
    const qint64 last = db.execAndGet("SELECT MAX(GoogleDayId) FROM tblGoogleDays").getInt64();
    const int readers = int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    // Readers open the file by name, so a database without one is read on db's own connection. The
    // span of line numbers stands in for the line count, so gaps in the numbers count too.
    if (db.getFilename().empty() || readers < 2 || last - first < kParallelLines)
        return scan(db.getHandle(), sql, values);
    const std::string chunkSql = sql + " AND GoogleDayId BETWEEN ? AND ?";
    const std::string file = db.getFilename();
    std::vector<Scan> parts(static_cast<size_t>(readers));
    std::vector<std::thread> threads;
    const qint64 step = (last - first) / readers + 1;
    for (int i = 0; i < readers; ++i) {
        QStringList bound = values;
        bound << QString::number(first + i * step) << QString::number(first + (i + 1) * step - 1);
        // Each thread writes its own element of parts, which has its full size beforehand; bound
        // is copied because it ends with the loop turn.
        threads.emplace_back([&file, &chunkSql, bound, &part = parts[size_t(i)]] {
            sqlite3* conn = nullptr;
            if (sqlite3_open_v2(file.c_str(), &conn, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
                sqlite3_busy_timeout(conn, kBusyTimeoutMs);
                part = scan(conn, chunkSql, bound);
            } else {
                part.error = QString::fromUtf8(sqlite3_errmsg(conn));
            }
            // A failed open can still return a handle, so it is closed on both paths.
            sqlite3_close(conn);
        });
    }
    for (std::thread& t : threads)
        t.join();
    Scan all;
    QHash<QString, size_t> index;
    for (const Scan& part : parts) {
        // One failed reader fails the whole read, since totals without its chunk would be
        // incomplete.
        if (!part.error.isEmpty())
            return part;
        for (const GroupTotals& g : part.groups) {
            auto it = index.find(g.group);
            if (it == index.end()) {
                index.insert(g.group, all.groups.size());
                all.groups.push_back(g);
            } else {
                all.groups[it.value()].add(g);
            }
        }
    }
    return all;
}

} // namespace

Result<std::vector<GroupTotals>> queryGroupTotals(SQLite::Database& db, const NodeFilter& node,
                                                  const QDate& start, const QDate& end)
{
    const QString failure = u"The statistics could not be read from the database: "_s;
    QStringList values{start.toString(Qt::ISODate), end.toString(Qt::ISODate)};
    values += node.values();
    Scan result;
    try {
        // With the node's own conditions the identity index serves better than the dates.
        const bool dateIndex = node.level == 0 && rangeIsNarrow(db, start, end);
        const std::string sql = statisticsSql(node, dateIndex).toStdString();
        const bool fullRead = node.level == 0 && !dateIndex;
        result = fullRead ? parallelScan(db, sql, values) : scan(db.getHandle(), sql, values);
    } catch (const SQLite::Exception& e) {
        return Result<std::vector<GroupTotals>>::failure(failure + QString::fromUtf8(e.what()));
    }
    if (!result.error.isEmpty())
        return Result<std::vector<GroupTotals>>::failure(failure + result.error);
    std::vector<GroupTotals>& groups = result.groups;
    // Names equal but for case are separate groups; the exact comparison fixes their order
    // whatever order they arrived in.
    std::stable_sort(groups.begin(), groups.end(), [](const GroupTotals& a, const GroupTotals& b) {
        const int c = nocaseCompare(a.group.toUtf8(), b.group.toUtf8());
        return c != 0 ? c < 0 : a.group < b.group;
    });
    return Result<std::vector<GroupTotals>>::success(std::move(groups));
}

Status showNodeStatistics(StatGrid& grid, SQLite::Database& db, const NodeFilter& node,
                          const QDate& start, const QDate& end, bool colorGrid)
{
    grid.setText(0, 0, node.levelCaption());
    auto groups = queryGroupTotals(db, node, start, end);
    if (!groups)
        return Status::failure(groups.error());
    // Reached only with totals in hand; a failed query leaves the data rows as they were.
    GridFigures::fillGrid(grid, groups.value(), colorGrid);
    return Status::success();
}
