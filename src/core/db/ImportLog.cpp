#include "core/db/ImportLog.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QDateTime>

using namespace Qt::StringLiterals;

void createImportLog(SQLite::Database& db)
{
    db.exec("CREATE TABLE IF NOT EXISTS tblImports ("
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
    SQLite::Statement st(db, "INSERT INTO tblImports (FileName, ImportedAt, LinesRead, "
                             "LinesStored, LinesAlreadyStored, LinesRefused, Currency, "
                             "PeriodFirst, PeriodLast) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    st.bind(1, r.fileName.toStdString());
    st.bind(2, QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString());
    st.bind(3, static_cast<int64_t>(r.read));
    st.bind(4, static_cast<int64_t>(r.stored));
    st.bind(5, static_cast<int64_t>(r.alreadyStored));
    st.bind(6, static_cast<int64_t>(r.refused));
    st.bind(7, r.currency.toStdString());
    st.bind(8, r.periodFirst.toStdString());
    st.bind(9, r.periodLast.toStdString());
    st.exec();
}

QStringList importCurrencies(SQLite::Database& db)
{
    QStringList codes;
    SQLite::Statement st(db,
                         "SELECT DISTINCT upper(Currency) FROM tblImports WHERE Currency <> ''");
    while (st.executeStep()) {
        // A report of several accounts names each of its currencies.
        for (const QString& code : QString::fromUtf8(st.getColumn(0).getText()).split(u','))
            if (!codes.contains(code.trimmed()))
                codes << code.trimmed();
    }
    codes.sort();
    return codes;
}

QString mixedCurrencyWarning(SQLite::Database& db)
{
    const QStringList codes = importCurrencies(db);
    if (codes.size() < 2)
        return {};
    return u"This database holds reports in several currencies (%1): its sums add amounts of "
           u"different money. Keep each currency in a database of its own."_s.arg(
               codes.join(u", "_s));
}
