/*
 * Keeps the record of imports in tblImports and warns when they mix currencies. Each import adds
 * one row, whose Currency text may list several codes; importCurrencies splits these into single
 * codes, and mixedCurrencyWarning words the warning from them. Emptying the table therefore also
 * ends the warning.
 */
#include "core/db/ImportLog.h"

#include "core/db/SqlConnection.h"
#include "core/db/SqlStatement.h"

#include <SQLiteCpp/Database.h>

#include <QCoreApplication>
#include <QDateTime>

using namespace Qt::StringLiterals;

void createImportLog(SQLite::Database& db)
{
    SqlConnection::run(db, "CREATE TABLE IF NOT EXISTS tblImports ("
                           "ImportId INTEGER PRIMARY KEY, "
                           "FileName TEXT NOT NULL, "
                           "ImportedAt TEXT NOT NULL, "
                           "LinesRead INTEGER NOT NULL, "
                           "LinesStored INTEGER NOT NULL, "
                           "LinesAlreadyStored INTEGER NOT NULL, "
                           "LinesRefused INTEGER NOT NULL, "
                           "Currency TEXT NOT NULL DEFAULT '' COLLATE NOCASE)");
}

void logImport(SQLite::Database& db, const ImportRecord& r)
{
    // The statement needs the columns PeriodFirst and PeriodLast besides those that
    // createImportLog lists. The bind numbers below follow the order of this column list, so the
    // two must change together.
    SqlStatement st(db, "INSERT INTO tblImports (FileName, ImportedAt, LinesRead, "
                        "LinesStored, LinesAlreadyStored, LinesRefused, Currency, "
                        "PeriodFirst, PeriodLast) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    st.bind(1, r.fileName);
    st.bind(2, QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    st.bindInt64(3, static_cast<int64_t>(r.read));
    st.bindInt64(4, static_cast<int64_t>(r.stored));
    st.bindInt64(5, static_cast<int64_t>(r.alreadyStored));
    st.bindInt64(6, static_cast<int64_t>(r.refused));
    st.bind(7, r.currency);
    st.bind(8, r.periodFirst);
    st.bind(9, r.periodLast);
    st.step();
    st.throwIfFailed();
}

QStringList importCurrencies(SQLite::Database& db)
{
    QStringList codes;
    // DISTINCT compares whole texts, not codes: rows "eur,usd" and "USD" come back as "EUR,USD"
    // and "USD", and the test in the loop reduces them to EUR and USD.
    SqlStatement st(db, "SELECT DISTINCT upper(Currency) FROM tblImports WHERE Currency <> ''");
    while (st.step()) {
        // A report of several accounts names each of its currencies.
        for (const QString& code : st.columnText(0).split(u','))
            if (!codes.contains(code.trimmed()))
                codes << code.trimmed();
    }
    // The loop also ends when a step fails; without this call a partial list would pass for the
    // full one.
    st.throwIfFailed();
    codes.sort();
    return codes;
}

QString mixedCurrencyWarning(SQLite::Database& db)
{
    const QStringList codes = importCurrencies(db);
    if (codes.size() < 2)
        return {};
    // The text is looked up with %1 still in it and filled in afterwards, so one translation
    // serves every list of codes.
    return QCoreApplication::translate(
               "ImportLog",
               "This database holds reports in several currencies (%1): its sums add amounts of "
               "different money. Keep each currency in a database of its own.")
        .arg(codes.join(u", "_s));
}
