/*
 * Lists the distinct campaign or ad group names stored in tblGoogleDays. Both queries go through
 * names(), which gathers the first column and turns an SQLite exception into a failed Result.
 */
#include "core/import/ReportNames.h"

#include "core/db/SqlStatement.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>

namespace {

Result<QStringList> names(SQLite::Database& db, const char* sql, const QString& bound)
{
    try {
        SqlStatement q(db, sql);
        // Only a null string means a query without a parameter; an empty one is still bound.
        if (!bound.isNull())
            q.bind(1, bound);
        QStringList found;
        while (q.step())
            found << q.columnText(0);
        // Checked after the loop, so that a failed read is not handed on as a shorter list.
        q.throwIfFailed();
        return Result<QStringList>::success(found);
    } catch (const SQLite::Exception& e) {
        return Result<QStringList>::failure(QString::fromUtf8(e.what()));
    }
}

} // namespace

Result<QStringList> campaignNames(SQLite::Database& db)
{
    return names(db, "SELECT DISTINCT Campaign FROM tblGoogleDays ORDER BY Campaign", QString());
}

Result<QStringList> adgroupNames(SQLite::Database& db, const QString& campaign)
{
    if (campaign.trimmed().isEmpty())
        return names(db, "SELECT DISTINCT Adgroup FROM tblGoogleDays ORDER BY Adgroup", QString());
    return names(db,
                 "SELECT DISTINCT Adgroup FROM tblGoogleDays WHERE Campaign = ?1 ORDER BY Adgroup",
                 campaign.trimmed());
}
