/*
 * Builds the SQL for the period lines' table and reads back which days they cover. The table and
 * its insert both take their data columns from the shared column list, in the same order, so a
 * value bound by position lands in its own column. Days are kept as ISO text, whose text order is
 * date order; the span query relies on this for MIN and MAX.
 */
#include "core/db/PeriodLines.h"

#include "core/db/CarriedFigures.h"
#include "core/db/Columns.h"
#include "core/db/Schema.h"
#include "core/db/SqlConnection.h"
#include "core/db/SqlStatement.h"

#include <SQLiteCpp/Database.h>

#include <QStringList>

using namespace Qt::StringLiterals;

namespace PeriodLines {

QDate openStart()
{
    return QDate(1989, 1, 1);
}

void create(SQLite::Database& db)
{
    const QString sql =
        u"CREATE TABLE tblGooglePeriods (\n  GooglePeriodId INTEGER PRIMARY KEY,\n  "_s +
        dataColumnDefinitions().join(u",\n  "_s) + u",\n  "_s + QLatin1StringView(kCarriedColumn) +
        u" INTEGER NOT NULL DEFAULT "_s + QString::number(CarriedFigures::kAll) +
        u",\n  GoogleLastDate TEXT NOT NULL\n)"_s;
    SqlConnection::run(db, sql.toStdString());
    // Two downloads of one keyword over different periods are two lines.
    SqlConnection::run(db,
                       "CREATE UNIQUE INDEX ixGooglePeriodsIdentity ON tblGooglePeriods "
                       "(Campaign, Adgroup, KeyWord, kwType, AdwordsTyp, CreativeId, GoogleDate, "
                       "GoogleLastDate)");
    // tblImports must exist by now. SQLite adds a NOT NULL column only with a default that is not
    // NULL.
    SqlConnection::run(db,
                       "ALTER TABLE tblImports ADD COLUMN PeriodFirst TEXT NOT NULL DEFAULT ''");
    SqlConnection::run(db, "ALTER TABLE tblImports ADD COLUMN PeriodLast TEXT NOT NULL DEFAULT ''");
}

QString insertOrIgnoreSql()
{
    QStringList names, marks;
    for (const ColumnDef& c : dataColumns()) {
        names << QString(c.name);
        marks << u"?"_s;
    }
    // The same parameters as a day line's insert, the period's last day after them.
    names << QLatin1StringView(kCarriedColumn) << u"GoogleLastDate"_s;
    // One mark for each name: a mismatch would make the statement fail to prepare.
    marks << u"?"_s << u"?"_s;
    return u"INSERT OR IGNORE INTO tblGooglePeriods ("_s + names.join(u',') + u") VALUES ("_s +
           marks.join(u',') + u")"_s;
}

int64_t lastLineId(SQLite::Database& db)
{
    return SqlStatement::queryInt64(
        db, "SELECT COALESCE(MAX(GooglePeriodId), 0) FROM tblGooglePeriods");
}

bool any(SQLite::Database& db)
{
    return int(SqlStatement::queryInt64(db, "SELECT EXISTS (SELECT 1 FROM tblGooglePeriods)")) != 0;
}

void eraseAll(SQLite::Database& db)
{
    // Without AUTOINCREMENT, ids start again at 1 after this, so an id kept from before may come
    // to name another line.
    SqlConnection::run(db, "DELETE FROM tblGooglePeriods");
}

std::optional<std::pair<QDate, QDate>> daySpan(SQLite::Database& db)
{
    return daySpanOf(db, kTableName);
}

std::optional<std::pair<QDate, QDate>> daySpanOf(SQLite::Database& db, const char* table)
{
    // Readers of a bare table of lines (an older file not yet brought up to date) have none.
    if (!db.tableExists(table))
        return std::nullopt;
    SqlStatement st(db, std::string("SELECT MIN(CASE WHEN GoogleDate = ?1 THEN GoogleLastDate "
                                    "ELSE GoogleDate END), MAX(GoogleLastDate) FROM ") +
                            table);
    st.bind(1, openStart().toString(Qt::ISODate));
    const bool row = st.step();
    st.throwIfFailed();
    // An aggregate gives a row even for an empty table, so the NULL tells that there are no lines.
    if (!row || st.columnIsNull(0))
        return std::nullopt;
    const auto day = [&](int i) { return QDate::fromString(st.columnText(i), Qt::ISODate); };
    return std::make_pair(day(0), day(1));
}

} // namespace PeriodLines
