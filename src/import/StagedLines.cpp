/*
 * Keeps the lines of an import in a temporary table, then inserts them in the order of their
 * identity. hold() adds the row whose values were bound to m_hold beforehand; store() reads the
 * rows back sorted, passes each to the insert statement and tells the sink its outcome and line
 * number. A line the insert ignored counts as already stored, unless sumSegments() ran first: then
 * its counts are added to the row this import inserted earlier. Engine errors go through fail(),
 * which keeps the failure and its text.
 */
#include "import/StagedLines.h"

#include "db/Columns.h"
#include "db/DatabaseFile.h"
#include "db/Schema.h"

#include <SQLiteCpp/Exception.h>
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

// Columns without a type keep each value as it was bound, for the table's own columns to
// convert as they always do; the statement stays short, as the engine's length limit wants.
QString createSql()
{
    return u"CREATE TEMP TABLE vtrHeldLines ("_s + columnNames() + u",LineNumber)"_s;
}

QString holdSql()
{
    // The loop runs to kDataColumnCount inclusive, which gives one mark more than there are data
    // columns; the last one is for LineNumber.
    QStringList marks;
    for (int i = 0; i <= kDataColumnCount; ++i)
        marks << u"?"_s;
    return u"INSERT INTO temp.vtrHeldLines ("_s + columnNames() + u",LineNumber) VALUES ("_s +
           marks.join(u',') + u')';
}

// In the identity index's order and collations; lines of equal identity in the order they
// were held, which the rowid counts.
QString sortedSql()
{
    QStringList order;
    // Each name in kIdentityColumns must be a data column, since the result of columnIndex is
    // dereferenced unchecked, and the names must be separated by a comma and one blank.
    for (const QString& name : QString::fromLatin1(kIdentityColumns).split(u", "_s)) {
        const bool text =
            dataColumns()[size_t(*columnIndex(QLatin1StringView(name.toLatin1())))].type ==
            ColumnType::Text;
        order << (text ? name + u" COLLATE NOCASE"_s : name);
    }
    order << u"rowid"_s;
    return u"SELECT LineNumber,"_s + columnNames() + u" FROM temp.vtrHeldLines ORDER BY "_s +
           order.join(u", "_s);
}

const std::array<const char*, 9>& summedColumns()
{
    // The order is part of sumSql(): these are bound as ?1 to ?9, and the rate formulas there rely
    // on ?1 being Impressions, ?2 Clicks, ?3 cost and ?4 conv.
    static const std::array<const char*, 9> names = {"Impressions", "Clicks",    "cost",
                                                     "conv",        "ConvValue", "Transactions",
                                                     "Leads",       "PageViews", "Purchases"};
    return names;
}

// Adds the counts of a line to the line of the same identity and network stored earlier in
// this import, and works out its rates again from the sums.
QString sumSql()
{
    QStringList set;
    int p = 1;
    for (const char* c : summedColumns())
        set << u"%1 = %1 + ?%2"_s.arg(QLatin1StringView(c)).arg(p++);
    // In an UPDATE every right-hand side sees the row as it was before, so each rate adds the new
    // counts itself. A row with 100 impressions, 5 clicks and Pos 2 that takes a line with 300, 7
    // and 4 gets ctr 12 / 400 = 0.03 and Pos (2 * 100 + 4 * 300) / 400 = 3.5. The factor 1.0
    // prevents integer division.
    set << u"ctr = CASE WHEN Impressions + ?1 <> 0 THEN (Clicks + ?2) * 1.0 / "
           u"(Impressions + ?1) ELSE 0 END"_s
        << u"cpc = CASE WHEN Clicks + ?2 <> 0 THEN CAST(round((cost + ?3) * 1.0 / "
           u"(Clicks + ?2)) AS INTEGER) ELSE 0 END"_s
        << u"ConvCost = CASE WHEN conv + ?4 <> 0 THEN CAST(round((cost + ?3) * 1.0 / "
           u"(conv + ?4)) AS INTEGER) ELSE 0 END"_s
        << u"Pos = CASE WHEN Impressions + ?1 <> 0 THEN (Pos * Impressions + ?10 * ?1) * 1.0 "
           u"/ (Impressions + ?1) ELSE Pos END"_s;
    // The bound on GoogleDayId limits the sum to rows inserted by this import; a row from an
    // earlier one is left alone.
    return u"UPDATE tblGoogleDays SET "_s + set.join(u", "_s) +
           u" WHERE Campaign = ?11 AND Adgroup = ?12 AND KeyWord = ?13 AND kwType = ?14 AND "
           u"CreativeId = ?15 AND GoogleDate = ?16 AND AdwordsTyp = ?17 AND "
           u"GoogleDayId > ?18"_s;
}

int prepare(sqlite3* handle, const QString& sql, sqlite3_stmt** st)
{
    const QByteArray text = sql.toUtf8();
    return sqlite3_prepare_v3(handle, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT,
                              st, nullptr);
}

// The sorted read's column of a data column.
int sortedColumn(const char* name)
{
    // LineNumber is column 0 of the sorted read, so data column 0 is found at 1.
    return *columnIndex(QLatin1StringView(name)) + 1;
}

} // namespace

// Each step runs only if the one before succeeded, and m_rc keeps the first error. The table has
// to exist before the statements that name it can be prepared.
StagedLines::StagedLines(sqlite3* handle) : m_db(handle)
{
    // A table left by an import that ended without its destructor holds nothing of ours.
    m_rc = sqlite3_exec(handle, kDropSql, nullptr, nullptr, nullptr);
    if (m_rc == SQLITE_OK)
        m_rc = sqlite3_exec(handle, createSql().toUtf8().constData(), nullptr, nullptr, nullptr);
    if (m_rc == SQLITE_OK)
        m_rc = prepare(handle, holdSql(), &m_hold);
    if (m_rc == SQLITE_OK)
        m_rc = prepare(handle, sortedSql(), &m_sorted);
    if (m_rc == SQLITE_OK)
        m_rc = prepare(handle, insertOrIgnoreSql(), &m_insert);
    if (m_rc == SQLITE_OK)
        m_rc = prepare(handle, u"DELETE FROM temp.vtrHeldLines"_s, &m_empty);
}

StagedLines::~StagedLines()
{
    // Finalizing comes before the drop, because an unfinished read would lock the table.
    // Statements that were never prepared are null, which sqlite3_finalize ignores.
    for (sqlite3_stmt* st : {m_hold, m_sorted, m_insert, m_sum, m_empty})
        sqlite3_finalize(st);
    sqlite3_exec(m_db, kDropSql, nullptr, nullptr, nullptr);
}

int StagedLines::hold()
{
    const int rc = sqlite3_step(m_hold);
    // A row over the length limit is reported by the return code alone and not recorded as a
    // failure, so the caller can refuse that line and go on.
    if (rc == SQLITE_DONE)
        ++m_held;
    else if (rc != SQLITE_TOOBIG)
        fail(rc);
    sqlite3_reset(m_hold);
    return rc;
}

// Besides preparing the statement this switches summing on, as inserted() tests m_sum. The id must
// be the highest one from before the import. An error is only returned, not recorded by fail().
int StagedLines::sumSegments(int64_t lastIdBefore)
{
    m_lastIdBefore = lastIdBefore;
    return prepare(m_db, sumSql(), &m_sum);
}

// Must run before another engine call replaces the error held by the connection. It returns Failed
// in every case, so the comparisons in store() set ok to false.
StagedLines::Outcome StagedLines::fail(int rc)
{
    m_failure = EngineFailure::of(m_db, rc);
    m_reason = engineErrorText(SQLite::Exception(m_db, rc));
    return Outcome::Failed;
}

bool StagedLines::store(const Sink& sink)
{
    bool ok = true;
    int rc = SQLITE_OK;
    while (ok && (rc = sqlite3_step(m_sorted)) == SQLITE_ROW) {
        const int64_t line = sqlite3_column_int64(m_sorted, 0);
        // Sorted column i matches insert parameter i because column 0 holds the line number.
        for (int i = 1; i <= kDataColumnCount; ++i)
            sqlite3_bind_value(m_insert, i, sqlite3_column_value(m_sorted, i));
        // Judged before the reset, which keeps the code but not the system's error number.
        const Outcome o = inserted(sqlite3_step(m_insert));
        sqlite3_reset(m_insert);
        ok = o != Outcome::Failed;
        sink(o, line);
    }
    // The loop also ends when the read itself fails; any code but SQLITE_DONE is then an engine
    // failure.
    if (ok && rc != SQLITE_DONE)
        ok = fail(rc) != Outcome::Failed;
    sqlite3_reset(m_sorted);
    // The table is emptied only after all its rows were handled, so the next batch starts without
    // them.
    if (ok) {
        rc = sqlite3_step(m_empty);
        if (rc != SQLITE_DONE)
            ok = fail(rc) != Outcome::Failed;
        sqlite3_reset(m_empty);
    }
    m_held = 0;
    return ok;
}

StagedLines::Outcome StagedLines::inserted(int rc)
{
    // Only this line is refused and the import continues. The -1 asks for the limit without
    // changing it.
    if (rc == SQLITE_TOOBIG) {
        m_reason = u"its values together are longer than %1 bytes"_s.arg(
            sqlite3_limit(m_db, SQLITE_LIMIT_LENGTH, -1));
        return Outcome::Refused;
    }
    if (rc != SQLITE_DONE)
        return fail(rc);
    // An ignored insert changes no row, which tells a duplicate identity from a stored line.
    if (sqlite3_changes(m_db) == 1)
        return Outcome::Stored;
    return m_sum ? addToOwnLine() : Outcome::AlreadyStored;
}

StagedLines::Outcome StagedLines::addToOwnLine()
{
    int p = 1;
    for (const char* c : summedColumns())
        sqlite3_bind_value(m_sum, p++, sqlite3_column_value(m_sorted, sortedColumn(c)));
    // Parameters 10 to 17 follow the order of the names below: Pos for the weighted mean, then the
    // seven columns of the WHERE clause.
    int param = 10;
    for (const char* c : {"Pos", "Campaign", "Adgroup", "KeyWord", "kwType", "CreativeId",
                          "GoogleDate", "AdwordsTyp"})
        sqlite3_bind_value(m_sum, param++, sqlite3_column_value(m_sorted, sortedColumn(c)));
    sqlite3_bind_int64(m_sum, 18, m_lastIdBefore);
    const int rc = sqlite3_step(m_sum);
    const Outcome failed = rc == SQLITE_DONE ? Outcome::Summed : fail(rc);
    sqlite3_reset(m_sum);
    if (failed == Outcome::Failed)
        return failed;
    // No changed row means the matching line was not inserted by this import or differs in
    // AdwordsTyp, so nothing was added.
    return sqlite3_changes(m_db) == 1 ? Outcome::Summed : Outcome::AlreadyStored;
}
