#include "core/import/StagedLines.h"

#include "core/db/Columns.h"
#include "core/db/PeriodLines.h"
#include "core/db/QualityScores.h"
#include "core/db/Schema.h"
#include "core/db/SqlConnection.h"

#include <sqlite3.h>

#include <QStringList>

#include <array>

using namespace Qt::StringLiterals;

namespace {

constexpr const char* kDropSql = "DROP TABLE IF EXISTS temp.vtrHeldLines";

QString columnNames()
{
    QStringList names;
    for (const ColumnDef& c : dataColumns())
        names << QString(c.name);
    return names.join(u',');
}

// ",QualityScore,ExpCtr,...": a line's Quality Score values, held after its line number.
QString qualityColumnNames()
{
    QString names;
    for (const QualityScores::ValueColumn& q : QualityScores::valueColumns())
        names += u',' + q.column;
    return names;
}

QString heldColumnNames()
{
    return columnNames() + u",LineNumber"_s + qualityColumnNames();
}

// Columns without a type keep each value as it was bound, for the table's own columns to
// convert as they always do; the statement stays short, as the engine's length limit wants.
QString createSql()
{
    return u"CREATE TEMP TABLE vtrHeldLines ("_s + heldColumnNames() + u")"_s;
}

QString holdSql()
{
    QStringList marks;
    for (int i = 0; i <= kDataColumnCount + QualityScores::kValueCount; ++i)
        marks << u"?"_s;
    return u"INSERT INTO temp.vtrHeldLines ("_s + heldColumnNames() + u") VALUES ("_s +
           marks.join(u',') + u')';
}

// In the identity index's order and collations; lines of equal identity in the order they
// were held, which the rowid counts.
QString sortedSql()
{
    QStringList order;
    for (const QString& name : QString::fromLatin1(kIdentityColumns).split(u", "_s)) {
        const bool text =
            dataColumns()[size_t(*columnIndex(QLatin1StringView(name.toLatin1())))].type ==
            ColumnType::Text;
        order << (text ? name + u" COLLATE NOCASE"_s : name);
    }
    order << u"rowid"_s;
    return u"SELECT LineNumber,"_s + columnNames() + qualityColumnNames() +
           u" FROM temp.vtrHeldLines ORDER BY "_s + order.join(u", "_s);
}

const std::array<const char*, 9>& summedColumns()
{
    static const std::array<const char*, 9> names = {"Impressions", "Clicks",    "cost",
                                                     "conv",        "ConvValue", "Transactions",
                                                     "Leads",       "PageViews", "Purchases"};
    return names;
}

// Adds the counts of a line to the line of the same identity and network stored earlier in
// this import, and works out its rates again from the sums; period lines also match the period.
QString sumSql(bool periodLines)
{
    QStringList set;
    int p = 1;
    for (const char* c : summedColumns())
        set << u"%1 = %1 + ?%2"_s.arg(QLatin1StringView(c)).arg(p++);
    set << u"ctr = CASE WHEN Impressions + ?1 <> 0 THEN (Clicks + ?2) * 1.0 / "
           u"(Impressions + ?1) ELSE 0 END"_s
        << u"cpc = CASE WHEN Clicks + ?2 <> 0 THEN CAST(round((cost + ?3) * 1.0 / "
           u"(Clicks + ?2)) AS INTEGER) ELSE 0 END"_s
        << u"ConvCost = CASE WHEN conv + ?4 <> 0 THEN CAST(round((cost + ?3) * 1.0 / "
           u"(conv + ?4)) AS INTEGER) ELSE 0 END"_s
        << u"Pos = CASE WHEN Impressions + ?1 <> 0 THEN (Pos * Impressions + ?10 * ?1) * 1.0 "
           u"/ (Impressions + ?1) ELSE Pos END"_s;
    const QString where = u" WHERE Campaign = ?11 AND Adgroup = ?12 AND KeyWord = ?13 AND "
                          u"kwType = ?14 AND CreativeId = ?15 AND GoogleDate = ?16 AND "
                          u"AdwordsTyp = ?17 AND "_s;
    if (periodLines)
        return u"UPDATE tblGooglePeriods SET "_s + set.join(u", "_s) + where +
               u"GooglePeriodId > ?18 AND GoogleLastDate = ?19"_s;
    return u"UPDATE tblGoogleDays SET "_s + set.join(u", "_s) + where + u"GoogleDayId > ?18"_s;
}

std::string utf8(const QString& sql)
{
    return sql.toStdString();
}

// The sorted read's column of a data column.
int sortedColumn(const char* name)
{
    return *columnIndex(QLatin1StringView(name)) + 1;
}

} // namespace

StagedLines::HeldTable::HeldTable(sqlite3* handle) : db(handle)
{
    // A table left by an import that ended without its destructor holds nothing of ours.
    rc = SqlConnection::exec(handle, kDropSql);
    if (rc == SQLITE_OK)
        rc = SqlConnection::exec(handle, utf8(createSql()));
}

StagedLines::HeldTable::~HeldTable()
{
    SqlConnection::exec(db, kDropSql);
}

StagedLines::StagedLines(sqlite3* handle, int carried, const std::string& periodLast, int quality)
    : m_db(handle), m_table(handle), m_hold(handle, utf8(holdSql())),
      m_sorted(handle, utf8(sortedSql())),
      m_insert(handle,
               utf8(periodLast.empty() ? insertOrIgnoreSql() : PeriodLines::insertOrIgnoreSql())),
      m_empty(handle, "DELETE FROM temp.vtrHeldLines"), m_periodLast(periodLast)
{
    // One report, one mask: bound once, it stays bound across the inserts' resets.
    m_insert.bindInt64(kCarriedParameter, carried);
    // Bindings outlive each reset: the period's last day is bound once for every line.
    if (!m_periodLast.empty())
        m_insert.bindView(kCarriedParameter + 1, m_periodLast);
    if (quality != 0) {
        m_quality.emplace(handle, QualityScores::insertOrIgnoreSql());
        m_quality->bindInt64(2, m_periodLast.empty() ? 0 : 1);
        m_quality->bindInt64(7, quality);
    }
}

StagedLines::~StagedLines() = default;

int StagedLines::prepareStatus() const
{
    if (m_table.rc != SQLITE_OK)
        return m_table.rc;
    for (const SqlStatement* st : {&m_hold, &m_sorted, &m_insert, &m_empty}) {
        if (!st->ok())
            return st->failure().code;
    }
    return m_quality && !m_quality->ok() ? m_quality->failure().code : SQLITE_OK;
}

int StagedLines::hold()
{
    m_hold.step();
    const int rc = m_hold.ok() ? SQLITE_DONE : m_hold.failure().code;
    if (rc == SQLITE_DONE)
        ++m_held;
    else if ((rc & 0xff) != SQLITE_TOOBIG)
        fail(m_hold.failure());
    m_hold.reset();
    return rc;
}

int StagedLines::sumSegments(int64_t lastIdBefore)
{
    m_lastIdBefore = lastIdBefore;
    m_sum.emplace(m_db, utf8(sumSql(!m_periodLast.empty())));
    return m_sum->ok() ? SQLITE_OK : m_sum->failure().code;
}

StagedLines::Outcome StagedLines::fail(const EngineFailure& failure)
{
    m_failure = failure;
    m_reason = failure.userText();
    return Outcome::Failed;
}

bool StagedLines::store(const Sink& sink)
{
    bool ok = true;
    while (ok && m_sorted.step()) {
        const int64_t line = m_sorted.columnInt64(0);
        for (int i = 1; i <= kDataColumnCount; ++i)
            m_insert.bindColumn(i, m_sorted, i);
        m_insert.step();
        const Outcome o = inserted();
        m_insert.reset();
        ok = o != Outcome::Failed;
        sink(o, line);
    }
    if (ok && !m_sorted.ok())
        ok = fail(m_sorted.failure()) != Outcome::Failed;
    m_sorted.reset();
    if (ok) {
        m_empty.step();
        if (!m_empty.ok())
            ok = fail(m_empty.failure()) != Outcome::Failed;
        m_empty.reset();
    }
    m_held = 0;
    return ok;
}

StagedLines::Outcome StagedLines::inserted()
{
    if (!m_insert.ok()) {
        if ((m_insert.failure().code & 0xff) != SQLITE_TOOBIG)
            return fail(m_insert.failure());
        m_reason =
            u"its values together are longer than %1 bytes"_s.arg(SqlConnection::lengthLimit(m_db));
        return Outcome::Refused;
    }
    if (SqlConnection::changes(m_db) == 1)
        return m_quality ? keepQuality() : Outcome::Stored;
    return m_sum ? addToOwnLine() : Outcome::AlreadyStored;
}

// The Quality Score values go with the line just stored, and only with a line stored.
StagedLines::Outcome StagedLines::keepQuality()
{
    SqlStatement& q = *m_quality;
    q.bindInt64(1, SqlConnection::lastInsertId(m_db));
    for (int i = 0; i < QualityScores::kValueCount; ++i)
        q.bindColumn(3 + i, m_sorted, kSortedQualityColumn + i);
    q.step();
    const Outcome o = q.ok() ? Outcome::Stored : fail(q.failure());
    q.reset();
    return o;
}

StagedLines::Outcome StagedLines::addToOwnLine()
{
    SqlStatement& sum = *m_sum;
    int p = 1;
    for (const char* c : summedColumns())
        sum.bindColumn(p++, m_sorted, sortedColumn(c));
    for (const char* c : {"Pos", "Campaign", "Adgroup", "KeyWord", "kwType", "CreativeId",
                          "GoogleDate", "AdwordsTyp"})
        sum.bindColumn(p++, m_sorted, sortedColumn(c));
    sum.bindInt64(p++, m_lastIdBefore);
    if (!m_periodLast.empty())
        sum.bindView(p, m_periodLast);
    m_sum->step();
    const Outcome o = !m_sum->ok()                        ? fail(m_sum->failure())
                      : SqlConnection::changes(m_db) == 1 ? Outcome::Summed
                                                          : Outcome::AlreadyStored;
    m_sum->reset();
    return o;
}
