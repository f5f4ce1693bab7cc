/*
 * Builds the SQL of the main table from dataColumns(), creates a new file with it and judges
 * whether an opened file fits. The definitions and the insert walk the same column list, so column
 * order and parameter order agree. A new file starts in its version 1 shape and goes through the
 * same steps as an old one, which is why some of what is built here is soon replaced.
 */
#include "core/db/Schema.h"

#include "core/db/Columns.h"
#include "core/db/SchemaSteps.h"
#include "core/db/SqlConnection.h"
#include "core/db/SqlStatement.h"
#include "core/db/SqlTransaction.h"

#include <SQLiteCpp/Database.h>

#include <QSet>
#include <QStringList>

using namespace Qt::StringLiterals;

QStringList dataColumnDefinitions()
{
    QStringList defs;
    for (const ColumnDef& c : dataColumns()) {
        // A date has no default, so an insert that leaves it out fails; the other types fall back
        // to an empty text or 0. NOCASE on the texts also carries over to the indexes, so "Shoes"
        // and "shoes" are one value to the identity.
        switch (c.type) {
        case ColumnType::Text:
        case ColumnType::Derived:
            defs << QString(c.name) + u" TEXT NOT NULL DEFAULT '' COLLATE NOCASE"_s;
            break;
        case ColumnType::Number:
            defs << QString(c.name) + u" NUMERIC NOT NULL DEFAULT 0"_s;
            break;
        case ColumnType::Date:
            defs << QString(c.name) + u" TEXT NOT NULL"_s;
            break;
        }
    }
    return defs;
}

QString createTableSql()
{
    // The carried figures column is left out on purpose: step 5 adds it with ALTER TABLE, which
    // would fail if the column were already here.
    const QStringList defs =
        QStringList{u"GoogleDayId INTEGER PRIMARY KEY"_s} + dataColumnDefinitions();
    return u"CREATE TABLE tblGoogleDays (\n  "_s + defs.join(u",\n  "_s) + u"\n)"_s;
}

QString insertOrIgnoreSql()
{
    QStringList names, marks;
    for (const ColumnDef& c : dataColumns()) {
        names << QString(c.name);
        marks << u"?"_s;
    }
    // Comes last, so that its parameter follows those of the data columns: 36 of them make it
    // number 37, which kCarriedParameter must match.
    names << QLatin1StringView(kCarriedColumn);
    marks << u"?"_s;
    return u"INSERT OR IGNORE INTO tblGoogleDays ("_s + names.join(u',') + u") VALUES ("_s +
           marks.join(u',') + u')';
}

const std::vector<int>& identityColumnIndexes()
{
    static const std::vector<int> columns = [] {
        std::vector<int> c;
        // The names must be separated by exactly a comma and a space, and each must be in
        // dataColumns(), as the result is dereferenced unchecked.
        for (const QString& name : QString::fromLatin1(kIdentityColumns).split(u", "_s))
            c.push_back(*columnIndex(QLatin1StringView(name.toLatin1())));
        return c;
    }();
    return columns;
}

std::string identityIndexSql()
{
    return std::string("CREATE UNIQUE INDEX ") + kIdentityIndexName + " ON " + kTableName + " (" +
           kIdentityColumns + ")";
}

void createSchema(SQLite::Database& db)
{
    SqlTransaction tx(db.getHandle());
    tx.throwUnlessBegun();
    // Version 1 as the first files were made; the steps bring it to this version.
    SqlConnection::run(db, createTableSql().toStdString());
    // The identity of a line; its column order also serves the tree's ordered DISTINCT.
    SqlConnection::run(db, "CREATE UNIQUE INDEX ixGoogleDaysIdentity ON tblGoogleDays "
                           "(Campaign, Adgroup, KeyWord, kwType, CreativeId, GoogleDate)");
    // Belongs to version 1 only: step 4 drops it again, in a new file too.
    SqlConnection::run(db, "CREATE INDEX ixGoogleDaysDate ON tblGoogleDays (GoogleDate)");
    SqlConnection::run(db, "PRAGMA application_id = " + std::to_string(kApplicationId));
    SqlConnection::run(db, "PRAGMA user_version = 1");
    applySchemaSteps(db, 1);
    tx.commitOrThrow();
}

Status checkSchema(SQLite::Database& db)
{
    const int appId = int(SqlStatement::queryInt64(db, "PRAGMA application_id"));
    if (appId != kApplicationId)
        return Status::failure(u"It is not a Ventarel database."_s);
    // Only a newer version is refused. An older one passes, and the columns that later steps add
    // are not asked for below.
    const int version = int(SqlStatement::queryInt64(db, "PRAGMA user_version"));
    if (version > kSchemaVersion)
        return Status::failure(u"It was made by a newer version of Ventarel."_s);

    // SQLite ignores the case of column names, so both sides are compared in lower case.
    QSet<QString> present;
    SqlStatement info(db, "PRAGMA table_info(tblGoogleDays)");
    while (info.step())
        present.insert(info.columnText(1).toLower());
    info.throwIfFailed();
    if (present.isEmpty())
        return Status::failure(u"It has no table tblGoogleDays."_s);
    QStringList missing;
    if (!present.contains(u"googledayid"_s))
        missing << u"GoogleDayId"_s;
    for (const ColumnDef& c : dataColumns()) {
        if (!present.contains(QString(c.name).toLower()))
            missing << QString(c.name);
    }
    if (!missing.isEmpty())
        return Status::failure(u"Its table tblGoogleDays lacks the columns "_s +
                               missing.join(u", "_s) + u"."_s);
    return Status::success();
}
